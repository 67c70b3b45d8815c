// The install run's reports on page 108: its two status lines, its bar, the
// retry dialog, the run's message boxes (owned by the page), the fatal
// errors and the stored target folder.
#pragma once
#include "installer/engine/install_reporter.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/progress_bar.h"
#include "platform/ui.h"

// One status line of the progress page; a missing control is skipped. The
// worker's text is a message to the page's thread, which repaints the
// control: a text that the line already shows is not sent again.
class CStatusLine {
 public:
  explicit CStatusLine(platform::Window control) : m_control(control) {}
  void Set(const char* text);

 private:
  platform::Window m_control;
  char m_shown[PATH_BUFFER_SIZE] = "";
  bool m_known = false;  // the template's text until the run sets one
};

class CProgressPageReporter : public CInstallReporter {
 public:
  // The controls are looked up and the bar measured once, here.
  explicit CProgressPageReporter(platform::Window page);

  void ShowAction(const char* text) override;
  void ShowStatus(const char* text) override;
  // Draws the bar only when it comes to look different: about one entry in
  // ten on a real page, where each drawing costs as much as a copy.
  void ShowProgress(int pos, int total) override;
  int AskRetry() override;
  int AskToContinue(const char* question) override;
  void ShowWarning(const char* text) override;
  void ShowFatalError(int code) override;
  int StoreTargetFolder(const char* target) override;

 private:
  platform::Window m_page;
  CStatusLine m_action;
  CStatusLine m_status;
  CProgressBarChanges m_bar;
};
