// The journal: what an interrupted run's "PM.JNL" gives the next run, and
// what a write that does not complete leaves in it.
#include "installer/engine/install_journal.h"

#include <gtest/gtest.h>

#include <string>

#include "installer/engine/engine_test_support.h"

namespace {

using platform::sim::CSimMachine;

const std::string kRoot = "C:\\Program Files\\Nimbra\\Pagemint";
const std::string kJournal = kRoot + "\\PM.JNL";
using Actions = std::vector<std::pair<int, std::string>>;

class InstallJournalTest : public ::testing::Test {
 protected:
  InstallJournalTest() {
    machine.files.MakeFolders(kRoot + "\\Help");
    machine.files.PutFile(kRoot + "\\Pagemint.exe", "program");
    machine.files.PutFile(kRoot + "\\Help\\Index.htm", "index");
    machine.files.PutFile("C:\\WINDOWS\\SYSTEM\\Shared.dll", "dll");
  }
  ~InstallJournalTest() override { EndInstallJournal(0); }

  std::string Journal() const {
    std::string text;
    machine.files.GetFile(kJournal, &text);
    return text;
  }

  CSimMachine machine;
};

TEST_F(InstallJournalTest, AnInterruptedRunsEntriesComeFirstOnTheListOldestAtTheBottom) {
  machine.files.PutFile(kJournal,
                        "2 " + kRoot + "\\Help\r\n"                      // a folder it made
                        "1 " + kRoot + "\\Help\\Index.htm\r\n"           // a file it made
                        "1 " + kRoot + "\\Missing.txt\r\n"               // journaled, never made
                        "1 " + kRoot + "\\Help\r\n"                      // a folder named as a file
                        "2 " + kRoot + "\\Pagemint.exe\r\n"              // a file named as a folder
                        "1 " + kRoot + "/help/INDEX.HTM\r\n"             // tried again: listed once
                        "4 C:\\WINDOWS\\SYSTEM\\Shared.dll\r\n"          // a DLL it registered
                        "<UnInstall Infomation>\r\n"                     // no action line
                        "9 " + kRoot + "\\Pagemint.exe\r\n"              // no such kind
                        "1 " + kRoot + "\\Pagemint.exe|\r\n"             // a line cut and ended
                        "1 " + kRoot + "\\Pagemint.exe");                // cut by a kill
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  EXPECT_EQ((Actions{{4, "C:\\WINDOWS\\SYSTEM\\Shared.dll"},
                     {1, kRoot + "\\Help\\Index.htm"},
                     {2, kRoot + "\\Help"}}),
            list.Entries());

  // The cut last line is ended so that it names nothing; the new run's
  // lines follow in the same file.
  const std::string before = Journal();
  ASSERT_EQ(1, JournalAction(&list.head, ACTION_FILE, (kRoot + "\\Readme.txt").c_str()));
  EXPECT_EQ(before + "|\r\n1 " + kRoot + "\\Readme.txt\r\n", Journal());
  EXPECT_EQ(1, EndInstallJournal(1));
  EXPECT_FALSE(machine.files.Exists(kJournal));
}

TEST_F(InstallJournalTest, WhatTheUninstallLogListsAlreadyIsNotTakenAgain) {
  // Killed after its section went into the log, before the journal went.
  machine.files.PutFile(kRoot + "\\PM.UNI", "<UnInstall Infomation>\r\n1 " + kRoot + "\\Pagemint.exe\r\n");
  machine.files.PutFile(kJournal, "1 " + kRoot + "\\Pagemint.exe\r\n1 " + kRoot + "\\Help\\Index.htm\r\n");
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  EXPECT_EQ((Actions{{1, kRoot + "\\Help\\Index.htm"}}), list.Entries());
}

TEST_F(InstallJournalTest, WhatIsRecordedWhileTheRunIsOpenIsJournaledAsLinesTheLogReadsBack) {
  TestActionList list;
  // Before the run opens its journal, nothing is written anywhere.
  EXPECT_EQ(1, JournalAction(&list.head, ACTION_FILE, "C:\\Before.txt"));
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  EXPECT_TRUE(list.IsEmpty());
  // Without a list nothing is recorded, so nothing is journaled.
  EXPECT_EQ(1, JournalAction(nullptr, ACTION_FILE, "C:\\Elsewhere.txt"));
  for (const char* unreadable : {"C:\\Evil\r\n2 C:\\WINDOWS", "Notes.txt", "C:\\P\\a|", "C:\\P\\*"})
    EXPECT_EQ(0, JournalAction(&list.head, ACTION_FILE, unreadable)) << unreadable;
  ASSERT_EQ(1, JournalAction(&list.head, ACTION_DIRECTORY, (kRoot + "/Sub Folder").c_str()));
  EXPECT_EQ("2 " + kRoot + "/Sub Folder\r\n", Journal());
  // Kept when the log could not be written.
  EXPECT_EQ(1, EndInstallJournal(0));
  EXPECT_EQ("2 " + kRoot + "/Sub Folder\r\n", Journal());
}

// A full disk cuts a line: the write is reported as failed, and the next
// line that goes in first ends the cut one with "|", however little of that
// fits at a time.
TEST_F(InstallJournalTest, ALineCutByAFullDiskIsEndedBeforeTheNextOne) {
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  const std::string path = kRoot + "\\Pagemint.exe";
  machine.files.SetFreeSpace('C', 10);
  EXPECT_EQ(0, JournalAction(&list.head, ACTION_FILE, path.c_str()));
  EXPECT_EQ(("1 " + path).substr(0, 10), Journal());
  machine.files.SetFreeSpace('C', 1);
  EXPECT_EQ(0, JournalAction(&list.head, ACTION_FILE, path.c_str()));
  machine.files.SetDiskFull('C', false);
  ASSERT_EQ(1, JournalAction(&list.head, ACTION_FILE, path.c_str()));
  EXPECT_EQ(("1 " + path).substr(0, 10) + "|\r\n1 " + path + "\r\n", Journal());

  // Read back, the cut line names nothing.
  EndInstallJournal(0);
  TestActionList next;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &next.head));
  EXPECT_EQ((Actions{{1, path}}), next.Entries());
}

TEST_F(InstallJournalTest, NoJournalWhereNoneCanBeMade) {
  TestActionList list;
  machine.files.SetAccessDenied(kRoot, true);
  EXPECT_EQ(0, BeginInstallJournal(kRoot.c_str(), &list.head));
  EXPECT_EQ(1, JournalAction(&list.head, ACTION_FILE, (kRoot + "\\x").c_str())) << "nothing to write to";
  EXPECT_EQ(0, BeginInstallJournal((std::string(296, 'x')).c_str(), &list.head)) << "the path does not fit";
}

}  // namespace

namespace {

// The tail a crash leaves on FAT: a NUL and more after a real path. Read
// loosely, the line named the user's own Notes.txt, which then went into
// "PM.UNI" and was deleted by the uninstall.
TEST_F(InstallJournalTest, ALineTheLogFormatRefusesIsNeverTakenIn) {
  machine.files.PutFile(kRoot + "\\Notes.txt", "the user's notes");
  machine.files.SetCurrentDirectory(kRoot);
  machine.files.PutFile(kJournal, std::string("1 ") + kRoot + "\\Notes.txt" + std::string(1, '\0') +
                                      "x\r\n1 Notes.txt\r\n1 " + kRoot + "\\Notes.txt|\r\n");
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  EXPECT_TRUE(list.IsEmpty());
}

// A replacement killed between its two renames (no replacing rename): the
// old file lies set aside, its name is free. The journal names whose it is,
// so the next run puts it back; it sees the old file, not a new one. With
// both there the replacement was done and the set-aside copy goes; a
// set-aside file no line names stays whatever happens.
TEST_F(InstallJournalTest, FilesSetAsideByAKilledReplacementArePutBack) {
  const std::string log = kRoot + "\\PM.UNI";
  machine.files.MakeFolders(kRoot + "\\Other");
  machine.files.PutFile(kRoot + "\\~PMOLD.TMP", "<UnInstall Infomation>\r\n1 " + kRoot + "\\Pagemint.exe\r\n");
  machine.files.PutFile(kRoot + "\\~PMCOPY.TMP", "the new log, complete or not");
  machine.files.PutFile(kRoot + "\\Help\\~PMOLD.TMP", "old index");
  machine.files.PutFile(kRoot + "\\Other\\~PMOLD.TMP", "nobody's");
  machine.files.PutFile(kJournal, "1 " + kRoot + "\\~PMCOPY.TMP\r\n"
                                  "5 " + kRoot + "\\Pagemint.exe\r\n"  // done, long ago
                                  "5 " + kRoot + "\\Help\\Index.htm\r\n"
                                  "5 " + log + "\r\n");
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  std::string text;
  ASSERT_TRUE(machine.files.GetFile(log, &text));
  EXPECT_EQ("<UnInstall Infomation>\r\n1 " + kRoot + "\\Pagemint.exe\r\n", text);
  EXPECT_FALSE(machine.files.Exists(kRoot + "\\~PMOLD.TMP"));
  EXPECT_TRUE(machine.files.GetFile(kRoot + "\\Help\\Index.htm", &text));
  EXPECT_EQ("index", text) << "the new copy was in place";
  EXPECT_FALSE(machine.files.Exists(kRoot + "\\Help\\~PMOLD.TMP"));
  EXPECT_TRUE(machine.files.Exists(kRoot + "\\Other\\~PMOLD.TMP"));
  // Neither a set-aside line nor a temporary copy is something to record.
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace

namespace {

// A journal that cannot be deleted at the end of a completed run would be
// reversed by the next uninstall ahead of the log that lists its lines: it
// is emptied instead.
TEST_F(InstallJournalTest, AJournalThatCannotBeDeletedIsEmptied) {
  TestActionList list;
  ASSERT_EQ(1, BeginInstallJournal(kRoot.c_str(), &list.head));
  ASSERT_EQ(1, JournalAction(&list.head, ACTION_FILE, (kRoot + "\\Readme.txt").c_str()));
  // Entries of the folder can no longer be removed; the journal itself can
  // still be written.
  machine.files.SetAccessDenied(kRoot, true);
  EXPECT_EQ(1, EndInstallJournal(1));
  machine.files.SetAccessDenied(kRoot, false);
  EXPECT_TRUE(machine.files.Exists(kJournal));
  EXPECT_EQ("", Journal());
}

}  // namespace
