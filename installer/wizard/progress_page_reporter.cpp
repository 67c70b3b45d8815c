#include "installer/wizard/progress_page_reporter.h"

#include <cstring>

#include "installer/wizard/fatal_error.h"
#include "installer/wizard/retry_dialog.h"
#include "installer/wizard/stored_target_root.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
platform::Ui& Ui() { return *platform::Current().ui; }
}  // namespace

void CStatusLine::Set(const char* text) {
  if (m_control == nullptr) return;
  if (m_known && std::strcmp(m_shown, text) == 0) return;
  Ui().SetText(m_control, text);
  // A text too long to keep is sent every time.
  m_known = std::strlen(text) < sizeof m_shown;
  if (m_known) std::strcpy(m_shown, text);
}

CProgressPageReporter::CProgressPageReporter(platform::Window page)
    : m_page(page),
      m_action(Ui().GetControl(page, IDC_PROGRESS_ACTION)),
      m_status(Ui().GetControl(page, IDC_PROGRESS_STATUS)),
      m_bar(page) {}

void CProgressPageReporter::ShowAction(const char* text) { m_action.Set(text); }

void CProgressPageReporter::ShowStatus(const char* text) { m_status.Set(text); }

void CProgressPageReporter::ShowProgress(int pos, int total) {
  if (m_bar.Changes(pos, total)) PaintProgressBar(m_page, nullptr, pos, total);
}

int CProgressPageReporter::AskRetry() { return RunRetryDialog(m_page); }

int CProgressPageReporter::AskToContinue(const char* question) {
  const platform::MessageBoxAnswer answer =
      Ui().ShowMessageBox(m_page, question, "Warning", platform::MessageBoxButtons::YesNo);
  return answer == platform::MessageBoxAnswer::No ? 0 : 1;
}

void CProgressPageReporter::ShowWarning(const char* text) {
  Ui().ShowMessageBox(m_page, text, "Warning", platform::MessageBoxButtons::Ok);
}

void CProgressPageReporter::ShowFatalError(int code) { ::ShowFatalError(code); }

int CProgressPageReporter::StoreTargetFolder(const char* target) { return StoreTargetRoot(target); }
