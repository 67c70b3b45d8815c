// UnInstall.exe /S: the same plan and rules as the run that asks, with no
// question, no window and no message box, its outcome in the exit code (the
// whole product's removal, both ways: uninstall_run_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/uninstaller/tests/uninstall_fixture.h"
#include "installer/uninstaller/uninstall_options.h"
#include "installer/uninstaller/uninstall_run.h"

namespace uninstall_test {
namespace {

TEST(UninstallOptions, OnlySlashSIsKnown) {
  struct Row {
    const char* commandLine;
    int parsed;
    int quiet;
  };
  const Row rows[] = {
      {"UnInstall.exe", 1, 0},
      {nullptr, 1, 0},
      {"UnInstall.exe /S", 1, 1},
      {"UnInstall.exe /s", 1, 1},
      {"UnInstall.exe \t /S  ", 1, 1},
      {"\"C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe\" /S", 1, 1},
      {"\"C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe\"/S", 1, 1},
      // A blank inside the quoted name is no option.
      {"\"C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe\"", 1, 0},
      {"UnInstall.exe /S /S", 1, 1},
      {"UnInstall.exe /Q", 0, 0},
      {"UnInstall.exe /SILENT", 0, 0},
      {"UnInstall.exe -S", 0, 0},
      {"UnInstall.exe S", 0, 0},
      {"UnInstall.exe /S /D=C:\\Other", 0, 0},
      {"UnInstall.exe /", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.commandLine ? row.commandLine : "(none)");
    UninstallOptions options;
    options.quiet = 7;  // untouched on a refusal
    EXPECT_EQ(ParseUninstallOptions(row.commandLine, &options), row.parsed);
    EXPECT_EQ(options.quiet, row.parsed ? row.quiet : 7);
  }
}

TEST_F(UninstallTest, UnattendedEachOutcomeHasItsExitCode) {
  const std::string t = kTarget;
  machine.files.PutFile(kProgram, "program");
  const platform::sim::MachineSnapshot bare = machine.Snapshot();

  // No log and no journal.
  EXPECT_EQ(UninstallUnattended(), UNINSTALL_EXIT_NOTHING_TO_REMOVE);
  EXPECT_TRUE(Changes(bare, machine.Snapshot()).empty());

  // A log no line of which can be used: nothing changes, the log stays.
  PutLog("<UnInstall Infomation>\r1 " + t + "\\Readme.txt\r");
  machine.files.PutFile(t + "\\Readme.txt", "readme");
  const platform::sim::MachineSnapshot damaged = machine.Snapshot();
  EXPECT_EQ(UninstallUnattended(), UNINSTALL_EXIT_LOG_UNUSABLE);
  EXPECT_TRUE(Changes(damaged, machine.Snapshot()).empty());

  // An option it does not know: refused before the log is even read.
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Readme.txt"}));
  const platform::sim::MachineSnapshot good = machine.Snapshot();
  EXPECT_EQ(UninstallUnattended("/S /D=C:\\Other"), UNINSTALL_EXIT_BAD_OPTION);
  EXPECT_TRUE(Changes(good, machine.Snapshot()).empty());

  // A file in use stays, and the log, rewritten to it, with it.
  machine.files.PutFile(t + "\\Notes.txt", "notes");
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Readme.txt", "1 " + t + "\\Notes.txt"}));
  machine.files.SetInUse(t + "\\Readme.txt", true);
  EXPECT_EQ(UninstallUnattended(), UNINSTALL_EXIT_PARTLY_REMOVED);
  EXPECT_TRUE(HasFile(t + "\\Readme.txt"));
  EXPECT_FALSE(HasFile(t + "\\Notes.txt"));
  std::string log;
  ASSERT_TRUE(machine.files.GetFile(t + "\\PM.UNI", &log));
  EXPECT_NE(log.find("Readme.txt"), std::string::npos) << log;
  EXPECT_EQ(log.find("Notes.txt"), std::string::npos) << log;

  // Once the file is free, the second run takes the rest.
  machine.files.SetInUse(t + "\\Readme.txt", false);
  EXPECT_EQ(UninstallUnattended(), UNINSTALL_EXIT_REMOVED);
  EXPECT_FALSE(HasFile(t + "\\Readme.txt"));
  EXPECT_FALSE(HasFile(t + "\\PM.UNI"));
}

// Without /S the same outcomes reach the exit code, after the questions.
TEST_F(UninstallTest, TheRunThatAsksEndsWithTheSameCodes) {
  const std::string t = kTarget;
  machine.files.PutFile(kProgram, "program");
  machine.files.PutFile(t + "\\Readme.txt", "readme");
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Readme.txt"}));
  int code = -1;
  ui.Answer(platform::MessageBoxAnswer::No);
  EXPECT_EQ(RunUninstall(0, &code), 0);
  EXPECT_EQ(code, UNINSTALL_EXIT_DECLINED);
  EXPECT_TRUE(HasFile(t + "\\Readme.txt"));
}

}  // namespace
}  // namespace uninstall_test
