#include "installer/wizard/page_switch.h"

#include "installer/wizard/progress_page.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
// Per thread: only the user-interface thread runs pages; the install
// worker's quit requests are counted on the worker and cancel nothing here.
thread_local int t_nextPage = 0;
// QuitRequestCount() when t_nextPage was recorded: a quit request made since
// cancels the recorded page.
thread_local int t_quitsAtRecord = 0;

platform::Ui& Ui() { return *platform::Current().ui; }

void RecordNextPage(int pageId) {
  t_nextPage = pageId;
  t_quitsAtRecord = QuitRequestCount();
}

// The page recorded to run next, 0 when none is or a quit request cancelled it.
int TakeNextPage() {
  const int pageId = QuitRequestCount() == t_quitsAtRecord ? t_nextPage : 0;
  t_nextPage = 0;
  return pageId;
}
}  // namespace

int SwitchPage(platform::Window current, int pageId) {
  if (pageId == IDD_PROGRESS) {
    Ui().Show(current, false);
    if (RunProgressPage() == 0) {
      RequestQuit();
      return 0;
    }
    RecordNextPage(IDD_COMPLETE);
    Ui().SendPageMessage(current, platform::WM_PAGECLOSE);
    return 1;
  }
  if (pageId == IDD_COMPLETE || !FindPageProcedure(pageId)) return 0;
  RecordNextPage(pageId);
  Ui().SendPageMessage(current, platform::WM_PAGECLOSE);
  return 1;
}

int RunWizardPages(int firstPage) {
  const int quitsBefore = QuitRequestCount();
  RecordNextPage(firstPage);
  for (int pageId; (pageId = TakeNextPage()) != 0;)
    Ui().RunModal(pageId, nullptr, FindPageProcedure(pageId));
  return QuitRequestCount() != quitsBefore ? 1 : 0;
}
