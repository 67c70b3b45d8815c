// The install run against a reporter of the test's own: what the run tells
// its reporter and how it follows the answers, with no window at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/install_run.h"
#include "installer/engine/shared_state.h"

namespace {

constexpr const char* kSource = "D:\\Setup";
constexpr const char* kTarget = "C:\\Program Files\\Nimbra\\Pagemint";

// Records what the run reports and answers from scripted lists.
class CScriptedReporter : public CInstallReporter {
 public:
  void ShowAction(const char* text) override { actions.emplace_back(text); }
  void ShowStatus(const char* text) override { statuses.emplace_back(text); }
  void ShowProgress(int pos, int total) override { progress.emplace_back(pos, total); }
  int AskRetry() override { return Next(retryAnswers, retries); }
  int AskToContinue(const char* question) override {
    questions.emplace_back(question);
    return continueAnswer;
  }
  void ShowWarning(const char* text) override { warnings.emplace_back(text); }
  void ShowFatalError(int code) override { fatalErrors.push_back(code); }
  int StoreTargetFolder(const char* target) override {
    stored.emplace_back(target);
    return 1;
  }

  std::vector<int> retryAnswers;  // the last one repeats
  int continueAnswer = 1;

  std::vector<std::string> actions, statuses, questions, warnings, stored;
  std::vector<std::pair<int, int>> progress;
  std::vector<int> fatalErrors;
  int retries = 0;

 private:
  static int Next(const std::vector<int>& answers, int& asked) {
    const int answer = answers.empty() ? RETRY_QUIT
                                       : answers[std::min<std::size_t>(asked, answers.size() - 1)];
    ++asked;
    return answer;
  }
};

ManifestEntry Entry(const char* name, const char* folder, int flags) {
  ManifestEntry e{};
  std::strncpy(e.name, name, sizeof e.name - 1);
  std::strncpy(e.folder, folder, sizeof e.folder - 1);
  e.flags = flags;
  return e;
}

class InstallRunReportTest : public EngineTest {
 protected:
  InstallRunReportTest() {
    files.AddDrive('D');
    files.MakeFolders(kSource);
    files.MakeFolders(kTarget);
    std::strcpy(SourceRoot, kSource);
    std::strcpy(TargetRoot, kTarget);
    InstallType = INSTALL_FULL;
    IsWindowsNT = 0;
    CancelRequested = false;
    ProgressPos = 0;
  }

  void PutSourceFile(const char* name) {
    files.PutFile(std::string(kSource) + "\\" + name, name, platform::FILE_ATTR_READONLY);
  }
  int Run(const std::vector<ManifestEntry>& table) {
    ProgressTotal = static_cast<int>(table.size());
    return RunInstallOf(table.data(), static_cast<int>(table.size()), reporter, kSource, kTarget);
  }
  bool Installed(const char* name) { return files.Exists(std::string(kTarget) + "\\" + name); }

  CScriptedReporter reporter;
};

TEST_F(InstallRunReportTest, ACompletedRunReportsEveryEntryToTheBarAndStoresTheFolderOnce) {
  for (const char* name : {"Pagemint.exe", "Readme.txt", "UnInstall.exe"}) PutSourceFile(name);
  const std::vector<ManifestEntry> table = {Entry("Pagemint.exe", "", 0),
                                            Entry("Ignored.txt", "", INST_IGNORE),
                                            Entry("Readme.txt", "", 0), Entry("UnInstall.exe", "", 0)};
  EXPECT_EQ(Run(table), 1);
  EXPECT_EQ(reporter.progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(reporter.stored, std::vector<std::string>{kTarget});
  EXPECT_TRUE(reporter.questions.empty());
  EXPECT_TRUE(reporter.warnings.empty());
  EXPECT_EQ(reporter.retries, 0);
  EXPECT_EQ(reporter.actions.front(), "Beginning Install");
  EXPECT_TRUE(Installed("Readme.txt"));
}

// A shared DLL whose source is missing cannot be copied: the run asks
// until the answer is not Retry, and Quit undoes what it had done.
TEST_F(InstallRunReportTest, TheRetryAnswerDecidesTheRun) {
  const struct {
    std::vector<int> answers;
    int result;
    int asked;
  } cases[] = {
      {{RETRY_QUIT}, 0, 1},
      {{RETRY_IGNORE}, 1, 1},
      {{RETRY_RETRY, RETRY_RETRY, RETRY_IGNORE}, 1, 3},
      {{RETRY_RETRY, RETRY_QUIT}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    platform::sim::CSimMachine fresh;
    fresh.files.AddDrive('D');
    fresh.files.MakeFolders(kSource);
    fresh.files.MakeFolders(kTarget);
    fresh.files.PutFile(std::string(kSource) + "\\Pagemint.exe", "program");
    CScriptedReporter r;
    r.retryAnswers = c.answers;
    const std::vector<ManifestEntry> table = {
        Entry("Pagemint.exe", "", 0),
        Entry("Missing.dll", "/System", INST_SYSTEM | INST_NOLOG | INST_SELFREG)};
    ProgressTotal = 2;
    CancelRequested = false;
    EXPECT_EQ(RunInstallOf(table.data(), 2, r, kSource, kTarget), c.result);
    EXPECT_EQ(r.retries, c.asked);
    // Ignore leaves the DLL out without a question after the file phase.
    EXPECT_TRUE(r.questions.empty());
    EXPECT_EQ(r.stored.size(), c.result == 1 ? 1u : 0u);
    EXPECT_EQ(fresh.files.Exists(std::string(kTarget) + "\\Pagemint.exe"), c.result == 1);
  }
}

// A file that could not be copied is questioned once the file phase is over:
// No undoes the run, Yes goes on to its end.
TEST_F(InstallRunReportTest, TheQuestionAfterFailedFilesDecidesTheRun) {
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    CScriptedReporter r;
    r.continueAnswer = answer;
    PutSourceFile("Pagemint.exe");
    const std::vector<ManifestEntry> table = {Entry("Pagemint.exe", "", 0), Entry("Lost.txt", "", 0)};
    ProgressTotal = 2;
    EXPECT_EQ(RunInstallOf(table.data(), 2, r, kSource, kTarget), answer);
    ASSERT_EQ(r.questions.size(), 1u);
    EXPECT_NE(r.questions[0].find("files failed to be copied"), std::string::npos);
    EXPECT_EQ(r.stored.size(), answer == 1 ? 1u : 0u);
    EXPECT_EQ(Installed("Pagemint.exe"), answer == 1);
    EXPECT_TRUE(r.fatalErrors.empty());
  }
}

}  // namespace
