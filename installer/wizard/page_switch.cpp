#include "installer/wizard/page_switch.h"

#include "installer/wizard/progress_page.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
// Per thread: only the user-interface thread runs pages, but the install
// worker may make a quit request of its own, which must not touch these.
thread_local int t_nextPage = 0;
thread_local bool t_quitRequested = false;

platform::Ui& Ui() { return *platform::Current().ui; }
}  // namespace

void RequestQuit() {
  Ui().PostQuit(0);
  t_nextPage = 0;
  t_quitRequested = true;
}

int SwitchPage(platform::Window current, int pageId) {
  if (pageId == IDD_PROGRESS) {
    Ui().Show(current, false);
    if (RunProgressPage() == 0) {
      RequestQuit();
      return 0;
    }
    t_nextPage = IDD_COMPLETE;
    Ui().SendPageMessage(current, platform::WM_PAGECLOSE);
    return 1;
  }
  if (pageId == IDD_COMPLETE || !FindPageProcedure(pageId)) return 0;
  t_nextPage = pageId;
  Ui().SendPageMessage(current, platform::WM_PAGECLOSE);
  return 1;
}

int RunWizardPages(int firstPage) {
  t_quitRequested = false;
  t_nextPage = firstPage;
  while (t_nextPage != 0) {
    int pageId = t_nextPage;
    t_nextPage = 0;
    Ui().RunModal(pageId, nullptr, FindPageProcedure(pageId));
  }
  return t_quitRequested ? 1 : 0;
}

void CentrePage(platform::Window page, bool topmost) {
  platform::Size client = Ui().GetClientSize(page);
  platform::Size screen = Ui().GetScreenSize();
  Ui().MoveWindow(page, (screen.width - client.width) / 2, (screen.height - client.height) / 3);
  if (topmost)
    Ui().SetTopmost(page);
  else
    Ui().BringToTop(page);
}
