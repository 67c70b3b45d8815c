// The file-system contract, run against this build's backend: the simulated
// file system on the host, the real one under Wine, each in a scratch folder
// that the test empties again. The rules are the Win32 ones the installer
// relies on.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/system.h"

#ifdef _WIN32
#include "platform/win32/file_system_win32.h"
#include "platform/win32/system_win32.h"
#else
#include "platform/sim/sim_file_system.h"
#endif

namespace {

using namespace platform;

// 2001-02-03 04:05:06 and a year later, in 100 ns units since 1601.
constexpr FileTime kOlder = 126257511060000000ULL;
constexpr FileTime kNewer = kOlder + 365ULL * 24 * 3600 * 10000000ULL;

class FileSystemContract : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    char temp[300];
    win32::CWin32System system;
    ASSERT_GT(system.GetTempDirectory(temp, sizeof temp), 0u);
    m_root = std::string(temp) + "PagemintFileSystemContract";
#else
    m_root = "C:\\Scratch";
#endif
    RemoveTree(m_root);
    ASSERT_TRUE(m_files.CreateDirectory(m_root.c_str()));
  }
  void TearDown() override { RemoveTree(m_root); }

  std::string At(const std::string& relative) const { return m_root + "\\" + relative; }

  // Empties and removes a folder through the contract, clearing read-only bits.
  void RemoveTree(const std::string& path) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "Sub\\x.txt", "Sub\\Deeper", "Sub", "Dest",
                             "Locked.txt", "Moved.txt"}) {
      const std::string p = path + "\\" + name;
      m_files.SetAttributes(p.c_str(), 0);
      m_files.DeleteFile(p.c_str());
      m_files.RemoveDirectory(p.c_str());
    }
    m_files.RemoveDirectory(path.c_str());
  }

  bool Write(const std::string& path, const std::string& text) {
    FileHandle* file = m_files.OpenForWriting(path.c_str());
    if (!file) return false;
    const bool ok = m_files.Write(file, text.data(), text.size()) == text.size();
    m_files.Close(file);
    return ok;
  }

  std::string Read(const std::string& path) {
    FileHandle* file = m_files.OpenForReading(path.c_str());
    if (!file) return "<cannot open>";
    std::string text;
    char chunk[64];
    for (std::size_t n; (n = m_files.Read(file, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    m_files.Close(file);
    return text;
  }

  std::uint32_t Attributes(const std::string& path) {
    FileEntry entry;
    return m_files.FindEntry(path.c_str(), &entry) ? entry.attributes : 0xFFFFFFFFu;
  }

#ifdef _WIN32
  win32::CWin32FileSystem m_files;
#else
  sim::CSimFileSystem m_files;
#endif
  std::string m_root;
};

TEST_F(FileSystemContract, LookupReportsFilesAndFoldersByExactName) {
  ASSERT_TRUE(Write(At("a.txt"), "12345"));
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));

  FileEntry entry;
  ASSERT_TRUE(m_files.FindEntry(At("a.txt").c_str(), &entry));
  EXPECT_EQ(0u, entry.attributes & FILE_ATTR_DIRECTORY);
  EXPECT_EQ(5u, entry.size);
  ASSERT_TRUE(m_files.FindEntry(At("Sub").c_str(), &entry));
  EXPECT_NE(0u, entry.attributes & FILE_ATTR_DIRECTORY);

  // Names ignore case, "/" separates like "\".
  std::string mixed = m_root + "/A.TXT";
  EXPECT_TRUE(m_files.FindEntry(mixed.c_str(), &entry));
  EXPECT_FALSE(m_files.FindEntry(At("missing.txt").c_str(), &entry));
  EXPECT_FALSE(m_files.FindEntry(At("*.txt").c_str(), &entry)) << "a pattern is not an exact name";
  EXPECT_FALSE(m_files.FindEntry(At("Sub\\").c_str(), &entry)) << "a trailing separator finds nothing";
}

TEST_F(FileSystemContract, TrailingDotsAndBlanksOfANameAreDropped) {
  ASSERT_TRUE(Write(At("a.txt."), "12345"));
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub ").c_str()));
  FileEntry entry;
  // What was made is named without them, and every spelling finds it.
  EXPECT_TRUE(m_files.FindEntry(At("a.txt").c_str(), &entry));
  EXPECT_EQ("12345", Read(At("a.txt")));
  for (const char* name : {"a.txt.", "a.txt ", "a.txt. .", "Sub", "Sub.", "Sub ", "Sub. "}) {
    EXPECT_TRUE(m_files.FindEntry(At(name).c_str(), &entry)) << name;
    EXPECT_NE(FILE_ATTR_MISSING, m_files.GetAttributes(At(name).c_str())) << name;
  }
  EXPECT_FALSE(m_files.CreateDirectory(At("Sub.").c_str())) << "the same name as Sub";
  EXPECT_TRUE(m_files.DeleteFile(At("a.txt. ").c_str()));
  EXPECT_FALSE(m_files.FindEntry(At("a.txt").c_str(), &entry));
  EXPECT_TRUE(m_files.RemoveDirectory(At("Sub.").c_str()));
  EXPECT_EQ(FILE_ATTR_MISSING, m_files.GetAttributes(At("Sub").c_str()));
}

TEST_F(FileSystemContract, AttributesTellWhetherANameIsTaken) {
  ASSERT_TRUE(Write(At("a.txt"), "12345"));
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));
  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), FILE_ATTR_READONLY | FILE_ATTR_HIDDEN));

  // Wine reports every file as archived.
  constexpr std::uint32_t kTold = ~(FILE_ATTR_ARCHIVE | FILE_ATTR_NORMAL);
  EXPECT_EQ(FILE_ATTR_READONLY | FILE_ATTR_HIDDEN, m_files.GetAttributes((m_root + "/A.TXT").c_str()) & kTold);
  EXPECT_NE(0u, m_files.GetAttributes(At("Sub").c_str()) & FILE_ATTR_DIRECTORY);
  EXPECT_NE(0u, m_files.GetAttributes(At("Sub\\").c_str()) & FILE_ATTR_DIRECTORY)
      << "a folder is found with a trailing separator";
  const std::string drive = m_root.substr(0, 3);  // "C:\"
  EXPECT_NE(0u, m_files.GetAttributes(drive.c_str()) & FILE_ATTR_DIRECTORY);
  for (const char* missing : {"missing.txt", "*.txt", "a.txt\\", "Sub\\missing.txt", "Gone\\a.txt"})
    EXPECT_EQ(FILE_ATTR_MISSING, m_files.GetAttributes(At(missing).c_str())) << missing;

  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), 0));
  const std::uint32_t plain = m_files.GetAttributes(At("a.txt").c_str());
  EXPECT_NE(FILE_ATTR_MISSING, plain);
  EXPECT_EQ(0u, plain & kTold);
}

TEST_F(FileSystemContract, FoldersAreCreatedOneLevelAtATimeAndRemovedOnlyWhenEmpty) {
  EXPECT_FALSE(m_files.CreateDirectory(At("Sub\\Deeper").c_str())) << "parent missing";
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));
  EXPECT_FALSE(m_files.CreateDirectory(At("Sub").c_str())) << "already there";
  ASSERT_TRUE(Write(At("a.txt"), "x"));
  EXPECT_FALSE(m_files.CreateDirectory(At("a.txt").c_str())) << "a file has that name";

  ASSERT_TRUE(Write(At("Sub\\x.txt"), "x"));
  EXPECT_FALSE(m_files.RemoveDirectory(At("Sub").c_str())) << "not empty";
  EXPECT_FALSE(m_files.RemoveDirectory(At("a.txt").c_str())) << "a file is no folder";
  ASSERT_TRUE(m_files.DeleteFile(At("Sub\\x.txt").c_str()));
  EXPECT_TRUE(m_files.RemoveDirectory(At("Sub").c_str()));
  EXPECT_FALSE(m_files.RemoveDirectory(At("Sub").c_str())) << "already gone";
}

TEST_F(FileSystemContract, ReadOnlyFilesCannotBeDeletedUntilTheBitIsCleared) {
  ASSERT_TRUE(Write(At("a.txt"), "x"));
  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), FILE_ATTR_READONLY));
  EXPECT_NE(0u, Attributes(At("a.txt")) & FILE_ATTR_READONLY);
  EXPECT_FALSE(m_files.DeleteFile(At("a.txt").c_str()));
  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), 0));
  EXPECT_EQ(0u, Attributes(At("a.txt")) & FILE_ATTR_READONLY);
  EXPECT_TRUE(m_files.DeleteFile(At("a.txt").c_str()));
  EXPECT_FALSE(m_files.DeleteFile(At("a.txt").c_str())) << "already gone";
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));
  EXPECT_FALSE(m_files.DeleteFile(At("Sub").c_str())) << "a folder is no file";
}

TEST_F(FileSystemContract, CopyCarriesContentsAttributesAndLastWriteTime) {
  ASSERT_TRUE(Write(At("a.txt"), "source contents"));
  ASSERT_TRUE(m_files.SetLastWriteTime(At("a.txt").c_str(), kOlder));
  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), FILE_ATTR_READONLY));

  ASSERT_TRUE(m_files.CopyFile(At("a.txt").c_str(), At("b.txt").c_str(), true));
  FileEntry entry;
  ASSERT_TRUE(m_files.FindEntry(At("b.txt").c_str(), &entry));
  EXPECT_EQ(kOlder, entry.lastWriteTime);
  EXPECT_NE(0u, entry.attributes & FILE_ATTR_READONLY);
  EXPECT_EQ("source contents", Read(At("b.txt")));
}

TEST_F(FileSystemContract, CopyRefusals) {
  ASSERT_TRUE(Write(At("a.txt"), "new"));
  ASSERT_TRUE(Write(At("b.txt"), "old"));
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));
  ASSERT_TRUE(Write(At("Sub\\x.txt"), "x"));

  struct Case {
    const char* what;
    std::string source, destination;
    bool failIfExists;
  } cases[] = {
      {"existing destination, fail if it exists", At("a.txt"), At("b.txt"), true},
      {"missing source", At("missing.txt"), At("c.txt"), false},
      {"source is a folder", At("Sub"), At("c.txt"), false},
      {"destination is a folder", At("a.txt"), At("Sub"), false},
      {"destination folder missing", At("a.txt"), At("Dest\\c.txt"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(m_files.CopyFile(c.source.c_str(), c.destination.c_str(), c.failIfExists));
  }
  EXPECT_EQ("old", Read(At("b.txt")));
  EXPECT_FALSE(m_files.FindEntry(At("c.txt").c_str(), nullptr));

  // A read-only destination is not overwritten; a writable one is.
  ASSERT_TRUE(m_files.SetAttributes(At("b.txt").c_str(), FILE_ATTR_READONLY));
  EXPECT_FALSE(m_files.CopyFile(At("a.txt").c_str(), At("b.txt").c_str(), false));
  EXPECT_EQ("old", Read(At("b.txt")));
  ASSERT_TRUE(m_files.SetAttributes(At("b.txt").c_str(), 0));
  EXPECT_TRUE(m_files.CopyFile(At("a.txt").c_str(), At("b.txt").c_str(), false));
  EXPECT_EQ("new", Read(At("b.txt")));
}

// Overwriting a hidden or system file fails unless the source carries the
// same bit.
TEST_F(FileSystemContract, CopyOntoHiddenOrSystemFiles) {
  struct Case {
    const char* what;
    std::uint32_t source, destination;
    bool copied;
  } cases[] = {
      {"hidden destination", 0, FILE_ATTR_HIDDEN, false},
      {"system destination", 0, FILE_ATTR_SYSTEM, false},
      {"hidden and system destination, hidden source", FILE_ATTR_HIDDEN,
       FILE_ATTR_HIDDEN | FILE_ATTR_SYSTEM, false},
      {"hidden source and destination", FILE_ATTR_HIDDEN, FILE_ATTR_HIDDEN, true},
      {"system source and destination", FILE_ATTR_SYSTEM, FILE_ATTR_SYSTEM, true},
      {"hidden source, archive destination", FILE_ATTR_HIDDEN, FILE_ATTR_ARCHIVE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.SetAttributes(At("b.txt").c_str(), 0);
    ASSERT_TRUE(Write(At("a.txt"), "new"));
    ASSERT_TRUE(Write(At("b.txt"), "old"));
    ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), c.source));
    ASSERT_TRUE(m_files.SetAttributes(At("b.txt").c_str(), c.destination));
    EXPECT_EQ(c.copied, m_files.CopyFile(At("a.txt").c_str(), At("b.txt").c_str(), false));
    m_files.SetAttributes(At("b.txt").c_str(), 0);
    EXPECT_EQ(c.copied ? "new" : "old", Read(At("b.txt")));
    m_files.SetAttributes(At("a.txt").c_str(), 0);
  }
}

TEST_F(FileSystemContract, AppendingAddsToTheEndAndWritingStartsAfresh) {
  FileHandle* file = m_files.OpenForAppending(At("a.txt").c_str());
  ASSERT_NE(nullptr, file) << "appending creates the file";
  EXPECT_EQ(3u, m_files.Write(file, "one", 3));
  m_files.Close(file);
  file = m_files.OpenForAppending(At("a.txt").c_str());
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(3u, m_files.Write(file, "two", 3));
  m_files.Close(file);
  EXPECT_EQ("onetwo", Read(At("a.txt")));

  ASSERT_TRUE(Write(At("a.txt"), "3"));
  EXPECT_EQ("3", Read(At("a.txt")));
  EXPECT_EQ(nullptr, m_files.OpenForReading(At("missing.txt").c_str()));
  EXPECT_EQ(nullptr, m_files.OpenForAppending(At("Dest\\a.txt").c_str())) << "folder missing";
}

TEST_F(FileSystemContract, AFileOpenWithoutSharingIsInUse) {
  ASSERT_TRUE(Write(At("Locked.txt"), "x"));
  FileHandle* file = m_files.OpenForReading(At("Locked.txt").c_str());
  ASSERT_NE(nullptr, file);
  EXPECT_FALSE(m_files.DeleteFile(At("Locked.txt").c_str()));
  ASSERT_TRUE(Write(At("a.txt"), "y"));
  EXPECT_FALSE(m_files.CopyFile(At("a.txt").c_str(), At("Locked.txt").c_str(), false));
  m_files.Close(file);
  EXPECT_TRUE(m_files.DeleteFile(At("Locked.txt").c_str()));
}

// Readers share the file with one another, but not with anything that
// would change it.
TEST_F(FileSystemContract, AFileOpenForReadingCanBeReadAgainButNotChanged) {
  ASSERT_TRUE(Write(At("a.txt"), "text"));
  ASSERT_TRUE(Write(At("b.txt"), "other"));
  FileHandle* first = m_files.OpenForReading(At("a.txt").c_str());
  ASSERT_NE(nullptr, first);
  FileHandle* second = m_files.OpenForReading(At("a.txt").c_str());
  EXPECT_NE(nullptr, second);
  char buffer[8] = "";
  if (second) {
    EXPECT_EQ(4u, m_files.Read(second, buffer, sizeof buffer));
    m_files.Close(second);
  }
  EXPECT_EQ(nullptr, m_files.OpenForWriting(At("a.txt").c_str()));
  EXPECT_EQ(nullptr, m_files.OpenForAppending(At("a.txt").c_str()));
  EXPECT_FALSE(m_files.DeleteFile(At("a.txt").c_str()));
  EXPECT_FALSE(m_files.CopyFile(At("b.txt").c_str(), At("a.txt").c_str(), false));
  EXPECT_TRUE(m_files.CopyFile(At("a.txt").c_str(), At("c.txt").c_str(), true)) << "copied from";
  m_files.Close(first);
  EXPECT_EQ("text", Read(At("a.txt")));
  EXPECT_TRUE(m_files.DeleteFile(At("a.txt").c_str()));
}

// A finished copy is put in place by a rename: the file keeps its contents,
// attributes and last-write time, read-only or not.
TEST_F(FileSystemContract, MoveRenamesAFileWithWhatItHolds) {
  ASSERT_TRUE(Write(At("a.txt"), "copied"));
  ASSERT_TRUE(m_files.SetLastWriteTime(At("a.txt").c_str(), kOlder));
  ASSERT_TRUE(m_files.SetAttributes(At("a.txt").c_str(), FILE_ATTR_READONLY));
  ASSERT_TRUE(m_files.MoveFile(At("a.txt").c_str(), At("Moved.txt").c_str()));
  EXPECT_FALSE(m_files.FindEntry(At("a.txt").c_str(), nullptr));
  FileEntry entry;
  ASSERT_TRUE(m_files.FindEntry(At("Moved.txt").c_str(), &entry));
  EXPECT_EQ(kOlder, entry.lastWriteTime);
  EXPECT_NE(0u, entry.attributes & FILE_ATTR_READONLY);
  EXPECT_EQ("copied", Read(At("Moved.txt")));
}

TEST_F(FileSystemContract, MoveRefusesAnExistingDestinationUnlessReplacing) {
  ASSERT_TRUE(Write(At("a.txt"), "new"));
  ASSERT_TRUE(Write(At("b.txt"), "old"));
  ASSERT_TRUE(m_files.CreateDirectory(At("Sub").c_str()));
  struct Case {
    const char* what;
    std::string source, destination;
  } cases[] = {
      {"existing destination", At("a.txt"), At("b.txt")},
      {"missing source", At("missing.txt"), At("c.txt")},
      {"destination folder missing", At("a.txt"), At("Dest\\c.txt")},
      {"destination is a folder", At("a.txt"), At("Sub")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(m_files.MoveFile(c.source.c_str(), c.destination.c_str()));
  }
  EXPECT_EQ("new", Read(At("a.txt")));
  EXPECT_EQ("old", Read(At("b.txt")));

  // Replacing: a read-only or open destination stays as it is.
  ASSERT_TRUE(m_files.SetAttributes(At("b.txt").c_str(), FILE_ATTR_READONLY));
  EXPECT_FALSE(m_files.MoveFileReplacing(At("a.txt").c_str(), At("b.txt").c_str()));
  ASSERT_TRUE(m_files.SetAttributes(At("b.txt").c_str(), 0));
  FileHandle* open = m_files.OpenForReading(At("b.txt").c_str());
  ASSERT_NE(nullptr, open);
  EXPECT_FALSE(m_files.MoveFileReplacing(At("a.txt").c_str(), At("b.txt").c_str()));
  m_files.Close(open);
  EXPECT_EQ("old", Read(At("b.txt")));
  EXPECT_EQ("new", Read(At("a.txt")));

  ASSERT_TRUE(m_files.MoveFileReplacing(At("a.txt").c_str(), At("b.txt").c_str()));
  EXPECT_EQ("new", Read(At("b.txt")));
  EXPECT_FALSE(m_files.FindEntry(At("a.txt").c_str(), nullptr));
}

}  // namespace
