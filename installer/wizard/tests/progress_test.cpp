// The progress bar's drawing, the retry dialog, and the progress page with
// its install worker.
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "installer/engine/shared_state.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/progress_bar.h"
#include "installer/wizard/progress_page.h"
#include "installer/wizard/retry_dialog.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard_resources.h"

namespace {

using platform::Rect;
using platform::sim::DrawOperation;

const platform::Color kNavy = platform::MakeColor(0, 0, 128);
const platform::Color kWhite = platform::MakeColor(255, 255, 255);

bool IgnoreEverything(platform::Window, const platform::PageMessage&) { return false; }

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ProgressBarTest : public WizardTest {
 protected:
  // PaintProgressBar on a page made from template 108 (bar 232 x 37 pixels).
  int Paint(int pos, int total) {
    int result = 99;
    ui.Check(IDD_PROGRESS, [&](platform::Window page) {
      result = PaintProgressBar(page, nullptr, pos, total);
    });
    ui.Check(IDD_PROGRESS, [&](platform::Window page) { ui.EndModal(page, 0); });
    ui.RunModal(IDD_PROGRESS, nullptr, IgnoreEverything);
    return result;
  }
};

TEST_F(ProgressBarTest, FillAndLabelFollowTheTruncatingArithmetic) {
  struct Case {
    int pos;
    int total;
    int fill;            // 0: nothing drawn
    const char* label;
  } cases[] = {
      {0, 3693, 0, ""},
      {1, 3693, 0, ""},
      {16, 3693, 0, ""},       // 230 * 16 < 3693
      {17, 3693, 1, "0%"},     // the first visible step
      {1847, 3693, 115, "50%"},
      {3692, 3693, 229, "99%"},
      {3693, 3693, 230, "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    ui.ClearDrawing();
    EXPECT_EQ(Paint(c.pos, c.total), 1);
    auto ops = ui.Drawing();
    if (c.fill == 0) {
      EXPECT_TRUE(ops.empty());
      continue;
    }
    ASSERT_EQ(ops.size(), 3u);
    for (const auto& op : ops) EXPECT_EQ(op.targetId, IDC_PROGRESS_BAR);
    EXPECT_EQ(ops[0].kind, DrawOperation::Kind::Fill);
    EXPECT_TRUE(SameRect(ops[0].rect, Rect{c.fill, 1, 232, 37}));
    EXPECT_EQ(ops[0].color, platform::sim::CSimUi::BUTTON_FACE);
    EXPECT_EQ(ops[1].kind, DrawOperation::Kind::Fill);
    EXPECT_TRUE(SameRect(ops[1].rect, Rect{2, 2, c.fill, 36}));
    EXPECT_EQ(ops[1].color, kNavy);
    EXPECT_EQ(ops[2].kind, DrawOperation::Kind::Label);
    EXPECT_EQ(ops[2].text, c.label);
    EXPECT_EQ(ops[2].x, 116);
    EXPECT_EQ(ops[2].y, 9);
    EXPECT_EQ(ops[2].color, kWhite);
  }
  ExpectScriptCompleted();
}

TEST_F(ProgressBarTest, DrawsNothingWithoutTotalBarOrDrawingContext) {
  EXPECT_EQ(Paint(5, 0), 0);
  EXPECT_EQ(Paint(5, -3), 0);
  EXPECT_EQ(PaintProgressBar(nullptr, nullptr, 5, 10), 0);
  ui.FailDrawingContexts(true);
  EXPECT_EQ(Paint(5, 10), 0);
  ui.FailDrawingContexts(false);
  ui.DefineTemplate(WithoutControl(WizardTemplate(IDD_PROGRESS), IDC_PROGRESS_BAR));
  EXPECT_EQ(Paint(5, 10), 0);
  EXPECT_TRUE(ui.Drawing().empty());
  ExpectScriptCompleted();
}

TEST_F(ProgressBarTest, UsesAGivenContextAndLeavesItOpen) {
  ui.Check(IDD_PROGRESS, [&](platform::Window page) {
    platform::Window bar = ui.GetControl(page, IDC_PROGRESS_BAR);
    platform::DrawingContext dc = ui.GetDrawingContext(bar);
    EXPECT_EQ(PaintProgressBar(page, dc, 10, 10), 1);
    EXPECT_EQ(ui.OpenDrawingContexts(), 1);  // the caller's to release
    ui.ReleaseDrawingContext(bar, dc);
    ui.EndModal(page, 0);
  });
  ui.RunModal(IDD_PROGRESS, nullptr, IgnoreEverything);
  EXPECT_EQ(ui.Drawing().size(), 3u);
  ExpectScriptCompleted();
}

// ---- retry dialog ----

TEST_F(WizardTest, RetryDialogAnswers) {
  struct Case {
    const char* name;
    std::function<void(platform::sim::CSimUi&)> act;
    int result;
  } cases[] = {
      {"retry", [](auto& u) { u.Click(IDD_RETRY, IDC_RETRY_RETRY); }, 1},
      {"ignore", [](auto& u) { u.Click(IDD_RETRY, IDC_RETRY_IGNORE); }, 0},
      {"quit", [](auto& u) { u.Click(IDD_RETRY, IDC_RETRY_QUIT); }, -1},
      {"enter_means_retry", [](auto& u) { u.PressEnter(IDD_RETRY); }, 1},
      {"esc_does_nothing",
       [](auto& u) {
         u.PressEscape(IDD_RETRY);
         u.Click(IDD_RETRY, IDC_RETRY_IGNORE);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sim::CSimUi rowUi;
    machine.SetUi(&rowUi);
    DefineWizardTemplates(rowUi);
    int result = 99;
    rowUi.Check(IDD_COMPLETE, [&](platform::Window page) { result = RunRetryDialog(page); });
    c.act(rowUi);
    rowUi.PressCloseBox(IDD_COMPLETE);
    RunWizardPages(IDD_COMPLETE);
    EXPECT_EQ(result, c.result);
    auto runs = rowUi.PageRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].templateId, IDD_RETRY);
    EXPECT_EQ(runs[1].ownerTemplate, IDD_COMPLETE);
    // Not centred: it stays at its template position.
    EXPECT_EQ(runs[1].x, 0);
    EXPECT_EQ(runs[1].y, 0);
    EXPECT_EQ(runs[1].raised + runs[1].topmost, 0);
    EXPECT_TRUE(rowUi.Errors().empty()) << ::testing::PrintToString(rowUi.Errors());
  }
  machine.SetUi(&ui);
}

TEST_F(WizardTest, RetryDialogThatCannotBeShownMeansQuit) {
  platform::sim::CSimUi bare;  // no templates at all
  machine.SetUi(&bare);
  EXPECT_EQ(RunRetryDialog(nullptr), -1);
  machine.SetUi(&ui);
}

// ---- progress page and worker ----

// A stand-in install run that the test steers from its script.
struct FakeInstall {
  std::promise<void> release;
  std::shared_future<void> released{release.get_future().share()};
  std::atomic<int> result{1};
  std::atomic<bool> waitForCancel{false};
  std::atomic<bool> showRetry{false};
  std::atomic<int> retryAnswer{99};
  std::atomic<int> runs{0};
  std::string statusAtStart, sourceRoot, targetRoot;
  std::thread::id thread;
};
FakeInstall* g_fake = nullptr;

int RunFakeInstall(platform::Window page, const char* sourceRoot, const char* targetRoot) {
  FakeInstall& f = *g_fake;
  ++f.runs;
  platform::Ui& ui = *platform::Current().ui;
  char status[64] = "";
  ui.GetText(ui.GetControl(page, IDC_PROGRESS_STATUS), status, sizeof status);
  f.statusAtStart = status;
  f.sourceRoot = sourceRoot;
  f.targetRoot = targetRoot;
  f.thread = std::this_thread::get_id();
  ui.SetText(ui.GetControl(page, IDC_PROGRESS_ACTION), "Beginning Install");
  if (f.showRetry) f.retryAnswer = RunRetryDialog(page);
  if (f.released.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return 7;
  if (f.waitForCancel) {
    for (int i = 0; i < 500 && !CancelRequested.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CancelRequested.load() ? 0 : 7;
  }
  return f.result;
}

class ProgressPageTest : public WizardTest {
 protected:
  ProgressPageTest() {
    machine.files.MakeFolders("C:\\Target");
    std::strcpy(TargetRoot, "C:\\Target");
    g_fake = &fake;
    SetInstallRunner(RunFakeInstall);
  }
  ~ProgressPageTest() override { g_fake = nullptr; }
  // Starts at the confirm page with Install pressed.
  void PressInstall() { ui.Click(IDD_CONFIRM, IDC_CONFIRM_INSTALL); }
  void Release(int page = IDD_PROGRESS) {
    ui.Check(page, [&](platform::Window) { fake.release.set_value(); });
  }
  FakeInstall fake;
};

TEST_F(ProgressPageTest, ASuccessfulRunLeadsToTheCompletionPage) {
  PressInstall();
  ui.Check(IDD_PROGRESS, [&](platform::Window page) {
    // The confirm page stays open beneath, hidden.
    platform::Window confirm = ui.FindOpenPage(IDD_CONFIRM);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(ui.IsVisible(confirm));
    EXPECT_TRUE(ui.IsVisible(page));
    EXPECT_TRUE(ui.HasFocus(page, IDC_PROGRESS_QUIT));
  });
  Release();
  ui.AwaitEnd(IDD_PROGRESS);
  ui.Click(IDD_COMPLETE, IDC_COMPLETE_EXIT);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 108, 109}));
  auto runs = ui.PageRuns();
  EXPECT_EQ(runs[1].result, 1);
  EXPECT_EQ(runs[1].ownerTemplate, 0);
  EXPECT_EQ(runs[2].ownerTemplate, 0);
  EXPECT_EQ(ui.MaxModalDepth(), 2);
  EXPECT_EQ(fake.statusAtStart, "Thread info");
  EXPECT_EQ(fake.sourceRoot, kSourceRoot);
  EXPECT_EQ(fake.targetRoot, "C:\\Target");
  EXPECT_NE(fake.thread, std::this_thread::get_id());
  ExpectScriptCompleted();
}

// Clicks already queued for the confirm page (a double click on Install)
// reach it, hidden, while the install runs; none starts anything.
TEST_F(ProgressPageTest, ClicksOnTheHiddenConfirmPageStartNoSecondInstall) {
  PressInstall();
  ui.Click(IDD_CONFIRM, IDC_CONFIRM_INSTALL);
  ui.Click(IDD_CONFIRM, IDC_CONFIRM_PREVIOUS);
  ui.Click(IDD_CONFIRM, IDC_CONFIRM_INSTALL);
  Release();
  ui.AwaitEnd(IDD_PROGRESS);
  ui.Click(IDD_COMPLETE, IDC_COMPLETE_EXIT);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_EQ(fake.runs.load(), 1);
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 108, 109}));
  EXPECT_EQ(ui.MaxModalDepth(), 2);
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, AFailedRunEndsTheProgramWithoutAFurtherPage) {
  fake.result = 0;
  PressInstall();
  Release();
  ui.AwaitEnd(IDD_PROGRESS);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 108}));
  EXPECT_TRUE(ui.MessageBoxes().empty());
  EXPECT_EQ(ui.RunMessageLoop(), 0);
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, QuitInstallOnlySetsTheCancelFlag) {
  fake.waitForCancel = true;
  PressInstall();
  Release();
  ui.Click(IDD_PROGRESS, IDC_PROGRESS_QUIT);
  ui.PressEnter(IDD_PROGRESS);  // the focus rests on Quit Install: pressed again
  ui.AwaitEnd(IDD_PROGRESS);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_TRUE(CancelRequested.load());
  EXPECT_TRUE(ui.MessageBoxes().empty());  // no question
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 108}));
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, EnterPressesQuitInstall) {
  fake.waitForCancel = true;
  PressInstall();
  Release();
  ui.PressEnter(IDD_PROGRESS);
  ui.AwaitEnd(IDD_PROGRESS);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_TRUE(CancelRequested.load());
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 108}));
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, EscAndThePaintHandler) {
  ProgressPos.store(1847);
  ProgressTotal.store(3693);
  PressInstall();
  ui.PressEscape(IDD_PROGRESS);
  ui.Repaint(IDD_PROGRESS);
  ui.Check(IDD_PROGRESS, [&](platform::Window) {
    auto ops = ui.Drawing();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[2].text, "50%");
    EXPECT_FALSE(CancelRequested.load());
  });
  Release();
  ui.AwaitEnd(IDD_PROGRESS);
  ui.PressCloseBox(IDD_COMPLETE);
  RunWizardPages(IDD_CONFIRM);
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, TheWorkersRetryDialogIsOwnedByThePage) {
  fake.showRetry = true;
  PressInstall();
  ui.Click(IDD_RETRY, IDC_RETRY_IGNORE);
  Release();
  ui.AwaitEnd(IDD_PROGRESS);
  ui.PressCloseBox(IDD_COMPLETE);
  RunWizardPages(IDD_CONFIRM);
  EXPECT_EQ(fake.retryAnswer.load(), 0);
  auto runs = ui.PageRuns();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[2].templateId, IDD_RETRY);
  EXPECT_EQ(runs[2].ownerTemplate, IDD_PROGRESS);
  ExpectScriptCompleted();
}

TEST_F(ProgressPageTest, APageThatCannotBeShownInstallsNothing) {
  platform::sim::CSimUi noProgress;
  machine.SetUi(&noProgress);
  for (int id : {IDD_CONFIRM, IDD_COMPLETE}) noProgress.DefineTemplate(WizardTemplate(id));
  noProgress.Click(IDD_CONFIRM, IDC_CONFIRM_INSTALL);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  EXPECT_EQ(noProgress.PagesOpened(), std::vector<int>{IDD_CONFIRM});
  EXPECT_TRUE(fake.statusAtStart.empty());  // the install never ran
  EXPECT_TRUE(noProgress.Errors().empty()) << ::testing::PrintToString(noProgress.Errors());
  machine.SetUi(&ui);
}

}  // namespace
