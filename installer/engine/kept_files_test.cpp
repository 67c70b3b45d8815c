// The files a run replaces, kept aside until its end: what is refused, and
// what the recovery of a killed run's journal makes of its pairs.
#include "installer/engine/kept_files.h"

#include <gtest/gtest.h>

#include <string>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/kept_files_recovery.h"

namespace {

using platform::FILE_ATTR_ARCHIVE;
using platform::FILE_ATTR_READONLY;
using platform::sim::CSimMachine;

const std::string kRoot = "C:\\Program Files\\Nimbra\\Pagemint";
const std::string kJournal = kRoot + "\\PM.JNL";
const std::string kProgram = kRoot + "\\Pagemint.exe";
const std::string kReadme = kRoot + "\\Readme.txt";
const std::string kKept1 = kRoot + "\\~PMK0001.TMP";
const std::string kKept2 = kRoot + "\\~PMK0002.TMP";

class KeptFilesTest : public ::testing::Test {
 protected:
  KeptFilesTest() {
    machine.files.PutFile(kProgram, "earlier program", FILE_ATTR_READONLY, 100);
    machine.files.PutFile(kReadme, "earlier readme", FILE_ATTR_ARCHIVE, 200);
  }
  ~KeptFilesTest() override {
    PutBackKeptFiles();
    EndInstallJournal(0);
  }
  std::string Contents(const std::string& path) const {
    std::string text = "(missing)";
    machine.files.GetFile(path, &text);
    return text;
  }

  CSimMachine machine;
  TestActionList list;
};

TEST_F(KeptFilesTest, KeepsTheFileAsItWasAndPutsItBackWhole) {
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  BeginKeepingReplacedFiles("C:\\WINDOWS\\SYSTEM");
  char kept[300];
  ASSERT_EQ(1, KeepReplacedFile(kProgram.c_str(), kRoot.c_str(), kept));
  EXPECT_EQ(kKept1, kept);
  EXPECT_FALSE(machine.files.Exists(kProgram));
  std::string journal;
  machine.files.GetFile(kJournal, &journal);
  EXPECT_EQ("6 " + kProgram + "\r\n7 " + kKept1 + "\r\n", journal);

  machine.files.PutFile(kProgram, "new program", 0, 300);
  ASSERT_EQ(1, PutBackKeptFiles());
  const auto snapshot = machine.files.Snapshot();
  const auto& program = snapshot.at(machine.files.KeyOf(kProgram));
  EXPECT_EQ("earlier program", program.contents);
  EXPECT_EQ(FILE_ATTR_READONLY, program.attributes);
  EXPECT_EQ(100u, program.lastWriteTime);
  EXPECT_FALSE(machine.files.Exists(kKept1));
}

TEST_F(KeptFilesTest, RefusesWhatCannotBeKeptSafely) {
  char kept[300];
  // No run keeping: the caller replaces as before.
  EXPECT_EQ(-1, KeepReplacedFile(kReadme.c_str(), kRoot.c_str(), kept));
  BeginKeepingReplacedFiles("C:\\WINDOWS\\SYSTEM");
  // No journal: nothing would find the kept file after a kill.
  EXPECT_EQ(-1, KeepReplacedFile(kReadme.c_str(), kRoot.c_str(), kept));
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  BeginKeepingReplacedFiles("C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(0, KeepsReplacedFilesIn("c:/windows/system"));
  // A module loaded on NT can be renamed but not deleted: not set aside.
  machine.files.SetLoaded(kReadme, true);
  EXPECT_EQ(0, KeepReplacedFile(kReadme.c_str(), kRoot.c_str(), kept));
  EXPECT_EQ("earlier readme", Contents(kReadme));
  machine.files.SetLoaded(kReadme, false);
  // A kept name already taken (someone's file) is passed over, never touched.
  machine.files.PutFile(kKept1, "not ours");
  ASSERT_EQ(1, KeepReplacedFile(kReadme.c_str(), kRoot.c_str(), kept));
  EXPECT_EQ(kKept2, kept);
  EXPECT_EQ("not ours", Contents(kKept1));
  // The journal full: the pair does not go in, the file stays.
  machine.files.SetDiskFull('C', true);
  EXPECT_EQ(0, KeepReplacedFile(kProgram.c_str(), kRoot.c_str(), kept));
  EXPECT_EQ("earlier program", Contents(kProgram));
}

TEST_F(KeptFilesTest, RecoveryPutsBackWhatARunThatWasNotDoneKeptAndDeletesTheRest) {
  const std::string logPath = kRoot + "\\PM.UNI";
  struct Case {
    const char* what;
    std::string journal;
    bool newCopyThere;
    std::string programAfter;
    bool keptAfter;
  } cases[] = {
      {"killed after the set-aside", "6 " + kProgram + "\r\n7 " + kKept1 + "\r\n", false, "earlier program", false},
      {"killed after the new copy took the name", "6 " + kProgram + "\r\n7 " + kKept1 + "\r\n", true,
       "earlier program", false},
      {"killed after the run said it was done",
       "6 " + kProgram + "\r\n7 " + kKept1 + "\r\n8 " + logPath + "\r\n", true, "new program", false},
      {"a done line cut by the kill", "6 " + kProgram + "\r\n7 " + kKept1 + "\r\n8 " + kRoot, true,
       "earlier program", false},
      {"a kept line without its file line", "1 " + kReadme + "\r\n7 " + kKept1 + "\r\n", true, "new program", true},
      // The name used again by a later run, after the first was put back:
      // the newest pair has it.
      {"a kept name used twice", "6 " + kReadme + "\r\n7 " + kKept1 + "\r\n6 " + kProgram + "\r\n7 " + kKept1 + "\r\n",
       true, "earlier program", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.files.PutFile(kReadme, "earlier readme");
    machine.files.DeleteFile(kProgram.c_str());
    machine.files.PutFile(kKept1, "earlier program", FILE_ATTR_READONLY, 100);
    if (c.newCopyThere) machine.files.PutFile(kProgram, "new program", 0, 300);
    machine.files.PutFile(kJournal, c.journal);
    RecoverKeptFiles(kJournal.c_str());
    EXPECT_EQ(c.programAfter, Contents(kProgram));
    EXPECT_EQ(c.keptAfter, machine.files.Exists(kKept1));
    EXPECT_EQ("earlier readme", Contents(kReadme));
    machine.files.DeleteFile(kKept1.c_str());
    machine.files.SetAttributes(kProgram.c_str(), 0);
  }
}

}  // namespace
