#include "installer/wizard/progress_page.h"

#include "installer/engine/shared_state.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/progress_bar.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"
#include "platform/threads.h"

namespace {

// The worker thread; joined when it goes out of scope, so that it never
// outlives the program while it changes files.
class CJoiningThread {
 public:
  CJoiningThread() = default;
  CJoiningThread(const CJoiningThread&) = delete;
  CJoiningThread& operator=(const CJoiningThread&) = delete;
  ~CJoiningThread() { Join(); }

  // Returns 1 when the thread runs, 0 when it cannot be started.
  int Start(int (*body)(platform::Window), platform::Window page) {
    Join();
    m_body = body;
    m_page = page;
    m_thread = platform::StartThread(Run, this);
    return m_thread != nullptr ? 1 : 0;
  }
  void Join() {
    platform::JoinThread(m_thread);
    m_thread = nullptr;
  }

 private:
  static unsigned long Run(void* self) {
    CJoiningThread& thread = *static_cast<CJoiningThread*>(self);
    return static_cast<unsigned long>(thread.m_body(thread.m_page));
  }

  platform::ThreadHandle m_thread = nullptr;
  int (*m_body)(platform::Window) = nullptr;
  platform::Window m_page = nullptr;
};

CJoiningThread g_worker;
InstallRunner g_runner = nullptr;
platform::Window g_progressPage = nullptr;

void Open(platform::Window page) {
  g_progressPage = page;
  // The template has no default button, so Enter would send IDOK, which
  // nothing handles; Enter presses the focused Quit Install instead.
  platform::Ui& ui = *platform::Current().ui;
  ui.SetDefaultButton(page, IDC_PROGRESS_QUIT);
  // The worker sets a line's text per manifest entry and waits for each;
  // the page paints the lines between its messages, not while it waits.
  for (int line : {IDC_PROGRESS_ACTION, IDC_PROGRESS_STATUS})
    if (platform::Window control = ui.GetControl(page, line)) ui.PaintTextWhenIdle(control);
  // Without a worker nothing would ever end the page.
  if (!g_worker.Start(InstallThread, g_progressPage)) ui.EndModal(page, 0);
}

void Paint(platform::Window page) {
  platform::Ui& ui = *platform::Current().ui;
  platform::DrawingContext dc = ui.BeginPaint(page);
  PaintProgressBar(page, nullptr, ProgressPos.load(), ProgressTotal.load());
  ui.EndPaint(page, dc);
}

// No question: the install run sees the flag before its next manifest entry.
void QuitInstall(platform::Window) { CancelRequested.store(true); }

const PageCommand kCommands[] = {
    {IDC_PROGRESS_QUIT, platform::NOTIFY_CLICKED, QuitInstall},
};
const PageDefinition kProgressPage = {false, false, Open, nullptr, Paint, kCommands, 1};

}  // namespace

void SetInstallRunner(InstallRunner runner) { g_runner = runner; }

int InstallThread(platform::Window page) {
  platform::Ui& ui = *platform::Current().ui;
  if (platform::Window status = ui.GetControl(page, IDC_PROGRESS_STATUS))
    ui.SetText(status, "Thread info");
  int result = g_runner ? g_runner(page, SourceRoot, TargetRoot) : 0;
  ui.EndModal(page, result);
  return 1;
}

int RunProgressPage() {
  int result = platform::Current().ui->RunModal(IDD_PROGRESS, nullptr, ProgressPageProcedure);
  g_worker.Join();
  // A page that could not be shown installed nothing.
  return result == -1 ? 0 : result;
}

bool ProgressPageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kProgressPage, page, message);
}
