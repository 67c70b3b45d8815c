#include <string>

#include "installer/engine/copy_install_edition.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/engine_test_support.h"
#include "installer/engine/shared_state.h"

namespace {

using platform::FILE_ATTR_ARCHIVE;
using platform::FILE_ATTR_DIRECTORY;
using platform::FILE_ATTR_HIDDEN;
using platform::FILE_ATTR_NORMAL;
using platform::FILE_ATTR_READONLY;
using platform::FILE_ATTR_TEMPORARY;
using platform::FileTime;

constexpr FileTime kSourceTime = 130000000000000000ULL;
constexpr FileTime kHour = 36000000000ULL;

const char kSource[] = "D:\\Setup/Pictures";
const char kTarget[] = "C:\\Program Files\\Nimbra\\Pagemint/Pictures";
const std::string kSourceFile = "D:\\Setup\\Pictures\\Sample.jpg";
const std::string kTargetFile = "C:\\Program Files\\Nimbra\\Pagemint\\Pictures\\Sample.jpg";

class CopyInstallFileTest : public EngineTest {
 protected:
  void SetUp() override {
    files.AddDrive('D');
    // Files on a CD arrive read-only.
    ASSERT_TRUE(files.PutFile(kSourceFile, "new contents", FILE_ATTR_READONLY, kSourceTime));
    ASSERT_TRUE(files.MakeFolders("C:\\Program Files\\Nimbra\\Pagemint\\Pictures"));
  }
};

// What is at the destination before the copy.
enum class Before { Nothing, Older, SameTime, Newer, NewerReadOnly, OlderSystem, Folder, Temporary };

TEST_F(CopyInstallFileTest, ComparesLastWriteTimesWithTheExistingFile) {
  struct Case {
    const char* what;
    Before before;
    int replaceNewer;
    int result;
    const char* contentsAfter;
    bool recorded;
  } cases[] = {
      {"no file there", Before::Nothing, 0, COPY_NEW, "new contents", true},
      {"an older file", Before::Older, 0, COPY_REPLACED, "new contents", false},
      {"a file of the same time", Before::SameTime, 0, COPY_REPLACED, "new contents", false},
      {"a newer file", Before::Newer, 0, COPY_KEPT, "existing", false},
      {"a newer read-only file", Before::NewerReadOnly, 0, COPY_KEPT, "existing", false},
      {"a newer file, replace-newer", Before::Newer, 1, COPY_REPLACED, "new contents", false},
      // Still hidden once read-only is cleared: Windows refuses the overwrite.
      {"a newer read-only hidden file, replace-newer", Before::NewerReadOnly, 1, COPY_FAILED,
       "existing", false},
      {"an older system file", Before::OlderSystem, 0, COPY_FAILED, "existing", false},
      {"a folder in the way", Before::Folder, 0, COPY_FAILED, "<no file>", false},
      {"a temporary file in the way", Before::Temporary, 0, COPY_FAILED, "existing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::CSimMachine m;
    m.files.AddDrive('D');
    ASSERT_TRUE(m.files.PutFile(kSourceFile, "new contents", FILE_ATTR_READONLY, kSourceTime));
    ASSERT_TRUE(m.files.MakeFolders("C:\\Program Files\\Nimbra\\Pagemint\\Pictures"));
    switch (c.before) {
      case Before::Nothing: break;
      case Before::Older: m.files.PutFile(kTargetFile, "existing", 0, kSourceTime - kHour); break;
      case Before::SameTime: m.files.PutFile(kTargetFile, "existing", 0, kSourceTime); break;
      case Before::Newer: m.files.PutFile(kTargetFile, "existing", 0, kSourceTime + kHour); break;
      case Before::NewerReadOnly:
        m.files.PutFile(kTargetFile, "existing", FILE_ATTR_READONLY | FILE_ATTR_HIDDEN,
                        kSourceTime + kHour);
        break;
      case Before::OlderSystem:
        m.files.PutFile(kTargetFile, "existing", platform::FILE_ATTR_SYSTEM, kSourceTime - kHour);
        break;
      case Before::Folder: m.files.MakeFolders(kTargetFile); break;
      case Before::Temporary:
        m.files.PutFile(kTargetFile, "existing", FILE_ATTR_TEMPORARY, kSourceTime - kHour);
        break;
    }
    TestActionList list;
    EXPECT_EQ(c.result, CopyInstallFile("Sample.jpg", kSource, kTarget, c.replaceNewer, &list.head));
    std::string contents = "<no file>";
    m.files.GetFile(kTargetFile, &contents);
    EXPECT_EQ(c.contentsAfter, contents);
    const Actions recorded =
        c.recorded ? Actions{{ACTION_FILE, std::string(kTarget) + "\\Sample.jpg"}} : Actions{};
    EXPECT_EQ(recorded, list.Entries());
    platform::FileEntry entry;
    ASSERT_TRUE(m.files.FindEntry(kTargetFile.c_str(), &entry));
    if (c.before == Before::NewerReadOnly) {
      // Kept, but no longer read-only; its other attributes stay.
      EXPECT_EQ(FILE_ATTR_HIDDEN, entry.attributes);
      EXPECT_EQ(kSourceTime + kHour, entry.lastWriteTime);
    }
    if (c.result == COPY_REPLACED) {
      // A replacement keeps what the copy gave it: the source's attributes and time.
      EXPECT_EQ(FILE_ATTR_READONLY, entry.attributes);
      EXPECT_EQ(kSourceTime, entry.lastWriteTime);
    }
  }
}

TEST_F(CopyInstallFileTest, AFreshCopyLosesItsAttributesInCdSetupOnly) {
  struct Case {
    SetupEdition edition;
    std::uint32_t attributes;
  } cases[] = {
      {SetupEdition::Cd, FILE_ATTR_NORMAL},
      {SetupEdition::Net, FILE_ATTR_READONLY | FILE_ATTR_HIDDEN | FILE_ATTR_ARCHIVE},
  };
  ASSERT_TRUE(files.SetAttributes(kSourceFile.c_str(),
                                  FILE_ATTR_READONLY | FILE_ATTR_HIDDEN | FILE_ATTR_ARCHIVE));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition == SetupEdition::Cd ? "CdSetup" : "NetSetup");
    files.SetAttributes(kTargetFile.c_str(), 0);
    files.DeleteFile(kTargetFile.c_str());
    EXPECT_EQ(COPY_NEW, CopyInstallFileForEdition(c.edition, "Sample.jpg", kSource, kTarget, 0, nullptr));
    EXPECT_EQ(c.attributes, Attributes(kTargetFile));
  }
  EXPECT_EQ(SetupEdition::Cd, BuiltEdition()) << "installer_engine_cd is the CD edition";
}

TEST_F(CopyInstallFileTest, AMissingDestinationFolderIsCreatedAndRecordedFirst) {
  TestActionList list;
  EXPECT_EQ(COPY_NEW, CopyInstallFile("Sample.jpg", kSource, "C:\\New/Deep", 0, &list.head));
  EXPECT_EQ((Actions{{ACTION_FILE, "C:\\New/Deep\\Sample.jpg"},
                     {ACTION_DIRECTORY, "C:\\New/Deep"},
                     {ACTION_DIRECTORY, "C:\\New"}}),
            list.Entries());
  EXPECT_EQ("new contents", Contents("C:\\New\\Deep\\Sample.jpg"));
}

TEST_F(CopyInstallFileTest, EqualFolderTextsMeanTheFileIsInPlace) {
  ASSERT_TRUE(files.PutFile("C:\\A\\B\\Sample.jpg", "in place", 0, kSourceTime));
  struct Case {
    const char* what;
    const char* source;
    const char* destination;
    int result;
    const char* copied;  // the destination file afterwards, null when none is looked at
  } cases[] = {
      {"separators differ", "C:\\A/B", "C:\\A\\B", COPY_NEW, nullptr},
      {"a folder below", "C:\\A/B", "C:\\A\\B\\C", COPY_NEW, "C:\\A\\B\\C\\Sample.jpg"},
      // Case counts in the test; the copy onto the file itself then fails,
      // and leaves the file as it was.
      {"case differs", "C:\\A\\B", "c:\\a\\b", COPY_FAILED, "C:\\A\\B\\Sample.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestActionList list;
    const auto before = machine.Snapshot();
    EXPECT_EQ(c.result, CopyInstallFile("Sample.jpg", c.source, c.destination, 0, &list.head));
    if (!c.copied) {
      EXPECT_TRUE(before == machine.Snapshot());
      EXPECT_TRUE(list.IsEmpty());
    } else {
      EXPECT_EQ("in place", Contents(c.copied));
    }
  }
  EXPECT_EQ(COPY_FAILED, CopyInstallFile("Sample.jpg", "", "", 0, nullptr))
      << "empty folder texts are not the same folder";
}

TEST_F(CopyInstallFileTest, FailuresLeaveNothingRecorded) {
  const std::string longFolder = "C:\\" + std::string(290, 'x');
  struct Case {
    const char* what;
    std::string name, source, destination;
    void (*fault)(platform::sim::CSimFileSystem&);
  } cases[] = {
      {"missing source", "Missing.jpg", kSource, kTarget, nullptr},
      {"the destination path does not fit", "Sample.jpg", kSource, longFolder, nullptr},
      {"a line break in the destination", "Sample.jpg", kSource, "C:\\Evil\r\n2 C:\\WINDOWS", nullptr},
      {"disk full", "Sample.jpg", kSource, kTarget,
       [](platform::sim::CSimFileSystem& f) { f.SetDiskFull('C', true); }},
      {"destination folder cannot be created", "Sample.jpg", kSource, "C:\\Locked\\Sub",
       [](platform::sim::CSimFileSystem& f) {
         f.MakeFolders("C:\\Locked");
         f.SetAccessDenied("C:\\Locked", true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::CSimMachine m;
    m.files.AddDrive('D');
    ASSERT_TRUE(m.files.PutFile(kSourceFile, "new contents", FILE_ATTR_READONLY, kSourceTime));
    ASSERT_TRUE(m.files.MakeFolders("C:\\Program Files\\Nimbra\\Pagemint\\Pictures"));
    if (c.fault) c.fault(m.files);
    const auto before = m.Snapshot();
    TestActionList list;
    EXPECT_EQ(COPY_FAILED, CopyInstallFile(c.name.c_str(), c.source.c_str(), c.destination.c_str(),
                                           0, &list.head));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(before == m.Snapshot()) << DescribeDifferences(before.files, m.Snapshot().files);
  }
}

TEST_F(CopyInstallFileTest, AnExistingFileInUseIsNotReplaced) {
  ASSERT_TRUE(files.PutFile(kTargetFile, "existing", FILE_ATTR_READONLY, kSourceTime - kHour));
  files.SetInUse(kTargetFile, true);
  EXPECT_EQ(COPY_FAILED, CopyInstallFile("Sample.jpg", kSource, kTarget, 0, nullptr));
  EXPECT_EQ("existing", Contents(kTargetFile));
  // The read-only bit went before the copy failed.
  EXPECT_EQ(0u, Attributes(kTargetFile) & FILE_ATTR_READONLY);
}

}  // namespace

namespace {

TEST(CdEdition, StartsAsACdInstall) { EXPECT_EQ(INSTALL_CD, InstallType); }

}  // namespace
