// How a run ends early or with failures: the cancel button, the retry
// dialog, the three questions, the fatal errors and paths too long for the
// installer's buffers; and what each way leaves on the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "installer/engine/install_run.h"
#include "installer/engine/shared_state.h"
#include "tests/install_run/install_run_fixture.h"
#include "tests/install_run/mini_product.h"
#include "tests/support/run_messages.h"

namespace install_run_test {
namespace {

using sim_install::kDllsQuestion;
using sim_install::kFilesQuestion;
using sim_install::kFontsQuestion;
using sim_install::kNoLogWarning;
using platform::MessageBoxAnswer;

const char kDllSource[] = "D:\\Setup/System/SSR Dlls\\PMImage.dll";

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What a run that returned 0 must have left: the target and the start menu
// as before, nothing stored.
void ExpectNothingKept(const platform::sim::FileSystemSnapshot& before,
                       const platform::sim::FileSystemSnapshot& after, const std::string& log,
                       const std::string& installDir, bool groupExists) {
  EXPECT_EQ(platform::sim::DescribeDifferences(before, after), "");
  EXPECT_EQ(log, "");
  EXPECT_EQ(installDir, "");
  EXPECT_FALSE(groupExists);
}

// ---- "&Quit Install" ----

struct CancelCase {
  const char* rule;
  const char* entryBeingHandled;
  int lastEntryDone;
  int result;
};
std::ostream& operator<<(std::ostream& out, const CancelCase& c) { return out << c.rule; }

class CancelDuringEntry : public InstallRunTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelDuringEntry, TheEntryCompletesAndTheNextOneUndoes) {
  const CancelCase& c = GetParam();
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  const auto before = TreeUnder(kTarget);
  ui.CancelWhenStatusIs(c.entryBeingHandled);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), c.result);

  EXPECT_EQ(ProgressPos.load(), c.lastEntryDone);
  EXPECT_EQ(ProgressLabels().size(), static_cast<size_t>(c.lastEntryDone));
  if (c.result == 1) {
    EXPECT_EQ(StoredInstallDir(), kTarget);
    return;
  }
  ExpectNothingKept(before, TreeUnder(kTarget), UninstallLog(), StoredInstallDir(),
                    HasFile(kGroup));
  const auto transcript = ui.Transcript();
  ASSERT_GE(transcript.size(), 2u);
  EXPECT_EQ(transcript[transcript.size() - 2], (LineText{Line::Action, "Undoing changes"}));
  EXPECT_EQ(transcript.back(), (LineText{Line::Status, " "}));
  // The runtime library (entry 10) is recorded and goes again; the shared
  // DLL (11) is never recorded and stays registered, like the font (7).
  EXPECT_FALSE(HasFile(kRuntimeDll));
  EXPECT_EQ(HasFile(kSystemDll), c.lastEntryDone >= 11);
  EXPECT_EQ(HasFile(kFont), c.lastEntryDone >= 7);
  EXPECT_EQ(DllCalls::unregistrations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, CancelDuringEntry,
    ::testing::Values(CancelCase{"while the first folder is made", "Pictures", 1, 0},
                      CancelCase{"while a file is copied", "Logo.bmp", 5, 0},
                      CancelCase{"after the runtime library", "MSVCRT40.DLL", 10, 0},
                      CancelCase{"while the shared DLL is added", "PMImage.dll", 11, 0},
                      CancelCase{"during the last entry, too late", "Card 01.tpl", 13, 1}));

// ---- the retry dialog ----

struct RetryCase {
  const char* rule;
  std::function<void(InstallRunTest&)> script;
  int result;
  int dialogs;
  bool dllInstalled;
};
std::ostream& operator<<(std::ostream& out, const RetryCase& c) { return out << c.rule; }

class RetryDialog : public InstallRunTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryDialog, AnswersDecideAboutTheDllAndTheRun) {
  const RetryCase& c = GetParam();
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  machine.files.SetInUse(kDllSource, true);
  const auto before = TreeUnder(kTarget);
  c.script(*this);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), c.result);

  int shown = 0;
  for (const auto& run : ui.PageRuns())
    if (run.templateId == 113) {
      ++shown;
      EXPECT_EQ(run.ownerTemplate, 108);
    }
  EXPECT_EQ(shown, c.dialogs);
  EXPECT_TRUE(Contains(ui.Texts(Line::Action), "Couldn't copy DLL"));
  EXPECT_EQ(HasFile(kSystemDll), c.dllInstalled);
  // Ignore raises no question; Quit undoes at once.
  EXPECT_TRUE(Boxes().empty());
  if (c.result == 0)
    ExpectNothingKept(before, TreeUnder(kTarget), UninstallLog(), StoredInstallDir(),
                      HasFile(kGroup));
  else
    EXPECT_NE(UninstallLog(), "");
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, RetryDialog,
    ::testing::Values(
        RetryCase{"Retry after the file is freed",
                  [](InstallRunTest& t) {
                    t.ui.Check(113, [&t](platform::Window) { t.machine.files.SetInUse(kDllSource, false); });
                    t.ui.Click(113, 1017);
                  },
                  1, 1, true},
        RetryCase{"Retry while the file is held, then Ignore",
                  [](InstallRunTest& t) {
                    t.ui.Click(113, 1017);
                    t.ui.Click(113, 1018);
                  },
                  1, 2, false},
        RetryCase{"Ignore leaves the DLL out", [](InstallRunTest& t) { t.ui.Click(113, 1018); }, 1, 1,
                  false},
        RetryCase{"Quit undoes the install", [](InstallRunTest& t) { t.ui.Click(113, 1019); }, 0, 1,
                  false}));

TEST_F(InstallRunTest, QuitInTheRetryDialogBlanksTheStatusLineAndUndoes) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  machine.files.SetInUse(kDllSource, true);
  ui.Click(113, 1019);
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 0);

  const auto transcript = ui.Transcript();
  ASSERT_GE(transcript.size(), 3u);
  EXPECT_EQ(transcript[transcript.size() - 3], (LineText{Line::Action, "Couldn't copy DLL"}));
  EXPECT_EQ(transcript[transcript.size() - 2], (LineText{Line::Action, "Undoing changes"}));
  EXPECT_EQ(transcript.back(), (LineText{Line::Status, " "}));
  // The entries after the DLL were never reached.
  EXPECT_EQ(ProgressPos.load(), 10);
}

// ---- the three questions ----

enum Fault { FileFails = 1, DllRefuses = 2, FontFails = 4 };

struct QuestionCase {
  const char* rule;
  int faults;
  std::vector<MessageBoxAnswer> answers;
  std::vector<std::string> questions;
  int result;
};
std::ostream& operator<<(std::ostream& out, const QuestionCase& c) { return out << c.rule; }

class Questions : public InstallRunTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(Questions, AreAskedInOrderAndNoUndoes) {
  const QuestionCase& c = GetParam();
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  if (c.faults & FileFails) machine.files.SetInUse("D:\\Setup/Pictures\\Logo.bmp", true);
  if (c.faults & FontFails) machine.files.SetInUse("D:\\Setup/Fonts\\Mint Sans.ttf", true);
  if (c.faults & DllRefuses) AddDll(kSystemDll, S_FALSE);
  // A file of the user's that is newer than the product's stays in any case.
  const std::string readme = std::string(kTarget) + "\\Readme.txt";
  machine.files.PutFile(readme, "the user's own readme", platform::FILE_ATTR_ARCHIVE, kSourceTime + 1);
  const auto before = TreeUnder(kTarget);
  for (MessageBoxAnswer answer : c.answers) ui.Answer(answer);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), c.result);

  EXPECT_EQ(Boxes(), c.questions);
  for (const auto& box : ui.MessageBoxes()) {
    EXPECT_EQ(box.ownerTemplate, 108);
    EXPECT_EQ(box.buttons, platform::MessageBoxButtons::YesNo);
  }
  const auto actions = ui.Texts(Line::Action);
  EXPECT_EQ(Contains(actions, "Couldn't copy file"), (c.faults & FileFails) != 0);
  EXPECT_EQ(Contains(actions, "Couldn't add DLL to current system"), (c.faults & DllRefuses) != 0);
  EXPECT_EQ(Contains(actions, "Couldn't add font to current system"), (c.faults & FontFails) != 0);
  // A DLL that did not register is not left in the system folder.
  if (c.faults & DllRefuses) {
    EXPECT_FALSE(HasFile(kSystemDll));
  }

  std::string contents;
  ASSERT_TRUE(machine.files.GetFile(readme, &contents));
  EXPECT_EQ(contents, "the user's own readme");
  if (c.result == 1) {
    EXPECT_EQ(StoredInstallDir(), kTarget);
    EXPECT_NE(UninstallLog(), "");
    return;
  }
  ExpectNothingKept(before, TreeUnder(kTarget), UninstallLog(), StoredInstallDir(),
                    HasFile(kGroup));
  const auto transcript = ui.Transcript();
  ASSERT_GE(transcript.size(), 2u);
  EXPECT_EQ(transcript[transcript.size() - 2], (LineText{Line::Status, " "}));
  EXPECT_EQ(transcript.back(), (LineText{Line::Action, "Undoing changes"}));
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, Questions,
    ::testing::Values(
        QuestionCase{"only the fonts failed: one question, Yes finishes", FontFails,
                     {MessageBoxAnswer::Yes}, {kFontsQuestion}, 1},
        QuestionCase{"only the fonts failed: No undoes all the same", FontFails,
                     {MessageBoxAnswer::No}, {kFontsQuestion}, 0},
        QuestionCase{"a file failed: No undoes", FileFails, {MessageBoxAnswer::No}, {kFilesQuestion}, 0},
        QuestionCase{"a DLL did not register: No undoes", DllRefuses, {MessageBoxAnswer::No},
                     {kDllsQuestion}, 0},
        QuestionCase{"everything failed: three questions in order",
                     FileFails | DllRefuses | FontFails,
                     {MessageBoxAnswer::Yes, MessageBoxAnswer::Yes, MessageBoxAnswer::Yes},
                     {kFilesQuestion, kDllsQuestion, kFontsQuestion}, 1},
        QuestionCase{"No to the second question skips the third",
                     FileFails | DllRefuses | FontFails,
                     {MessageBoxAnswer::Yes, MessageBoxAnswer::No}, {kFilesQuestion, kDllsQuestion}, 0}));

TEST_F(InstallRunTest, AFolderThatCannotBeMadeCountsAsAFailedFile) {
  std::vector<ManifestEntry> table = {Entry("Pictures", "", INST_DIRECTORY)};
  // A file stands where the folder should go.
  machine.files.PutFile(std::string(kTarget) + "\\Pictures", "not a folder");
  ui.Answer(MessageBoxAnswer::Yes);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  EXPECT_TRUE(Contains(ui.Texts(Line::Action), "Couldn't create directory"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{kFilesQuestion});
}

// Windows does not overwrite a hidden file, read-only or not.
TEST_F(InstallRunTest, AHiddenFileInTheTargetCountsAsAFailedFile) {
  std::vector<ManifestEntry> table = {Entry("Readme.txt", "", 0)};
  PutSource(table);
  const std::string readme = std::string(kTarget) + "\\Readme.txt";
  machine.files.PutFile(readme, "the old readme",
                        platform::FILE_ATTR_HIDDEN | platform::FILE_ATTR_READONLY, kSourceTime - 1);
  ui.Answer(MessageBoxAnswer::Yes);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  EXPECT_TRUE(Contains(ui.Texts(Line::Action), "Couldn't copy file"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{kFilesQuestion});
  std::string contents;
  EXPECT_TRUE(machine.files.GetFile(readme, &contents) && contents == "the old readme");
}

TEST_F(InstallRunTest, AnUnwritableUninstallLogIsWarnedAboutAndTheInstallCompletes) {
  std::vector<ManifestEntry> table = {Entry("Readme.txt", "", 0)};
  PutSource(table);
  machine.files.PutFile(std::string(kTarget) + "\\PM.UNI", "");
  machine.files.SetInUse(std::string(kTarget) + "\\PM.UNI", true);
  ui.Answer(MessageBoxAnswer::Ok);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  EXPECT_EQ(Boxes(), std::vector<std::string>{kNoLogWarning});
  EXPECT_EQ(StoredInstallDir(), kTarget);
}

// ---- fatal errors before the file phase ----

struct FatalCase {
  const char* rule;
  std::function<void(InstallRunTest&)> fault;
  const char* box;
};
std::ostream& operator<<(std::ostream& out, const FatalCase& c) { return out << c.rule; }

class FatalErrors : public InstallRunTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalErrors, EndTheRunBeforeAnythingIsDone) {
  const FatalCase& c = GetParam();
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  c.fault(*this);
  const auto before = machine.Snapshot();
  ui.Answer(MessageBoxAnswer::Ok);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 0);

  EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
  EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, 0);
  EXPECT_EQ(ProgressPos.load(), 0);
  EXPECT_TRUE(machine.Snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, FatalErrors,
    ::testing::Values(
        FatalCase{"a system folder too long for its buffer",
                  [](InstallRunTest& t) { t.machine.system.SetSystemDirectory("C:\\" + std::string(300, 'S')); },
                  "Error: Error 102 - Couldn't get system directory"},
        FatalCase{"a system folder that cannot be read at all",
                  [](InstallRunTest& t) { t.machine.system.SetSystemDirectory(""); },
                  "Error: Error 102 - Couldn't get system directory"},
        FatalCase{"no fonts folder",
                  [](InstallRunTest& t) {
                    t.machine.registry.FailKeyOpening(platform::REG_ROOT_CURRENT_USER,
                                                      platform::sim::CSimMachine::kShellFoldersKey, 2);
                    t.machine.system.SetWindowsDirectory("C:\\" + std::string(300, 'W'));
                  },
                  "Error: Error 103 - Couldn't get font directory"}));

// ---- paths too long for the buffers ----

struct LongPathCase {
  const char* rule;
  ManifestEntry entry;
  std::function<void(InstallRunTest&)> script;
  const char* action;
  std::vector<std::string> questions;
};
std::ostream& operator<<(std::ostream& out, const LongPathCase& c) { return out << c.rule; }

class LongSourcePath : public InstallRunTest, public ::testing::WithParamInterface<LongPathCase> {};

TEST_P(LongSourcePath, FailsTheEntryAsAFailureOfItsKind) {
  const LongPathCase& c = GetParam();
  // 290 characters of source root: root + folder no longer fits 299.
  const std::string longRoot = "D:\\" + std::string(287, 'L');
  std::strcpy(SourceRoot, longRoot.c_str());
  std::vector<ManifestEntry> table = {c.entry};
  c.script(*this);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  EXPECT_TRUE(Contains(ui.Texts(Line::Action), c.action));
  EXPECT_EQ(Boxes(), c.questions);
}

INSTANTIATE_TEST_SUITE_P(
    InstallRun, LongSourcePath,
    ::testing::Values(
        LongPathCase{"a file", Entry("Logo.bmp", "/Pictures and more", 0),
                     [](InstallRunTest& t) { t.ui.Answer(MessageBoxAnswer::Yes); }, "Couldn't copy file",
                     {kFilesQuestion}},
        LongPathCase{"a font", Entry("Mint Sans.ttf", "/Fonts and more", INST_FONT),
                     [](InstallRunTest& t) { t.ui.Answer(MessageBoxAnswer::Yes); },
                     "Couldn't add font to current system", {kFontsQuestion}},
        LongPathCase{"a shared DLL offers the retry dialog",
                     Entry("PMImage.dll", "/System/SSR Dlls", INST_SYSTEM | INST_NOLOG | INST_SELFREG),
                     [](InstallRunTest& t) { t.ui.Click(113, 1018); }, "Couldn't copy DLL", {}}));

}  // namespace
}  // namespace install_run_test
