#include "installer/wizard/retry_dialog.h"

#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {

struct RetryAnswer {
  int controlId;
  int result;
};
const RetryAnswer kAnswers[] = {
    {IDC_RETRY_RETRY, RETRY_RETRY},
    {IDC_RETRY_IGNORE, RETRY_IGNORE},
    {IDC_RETRY_QUIT, RETRY_QUIT},
};

// Not centred: the dialog opens at its template position over the page.
bool RetryDialogProcedure(platform::Window dialog, const platform::PageMessage& message) {
  if (message.event == platform::PageEvent::Open) {
    // The template gives Quit the default-button style as well, and the
    // dialog manager would make that last one the default: Enter means Retry.
    platform::Current().ui->SetDefaultButton(dialog, IDC_RETRY_RETRY);
    return true;
  }
  if (message.event != platform::PageEvent::Command ||
      message.notification != platform::NOTIFY_CLICKED)
    return false;
  for (const RetryAnswer& answer : kAnswers) {
    if (answer.controlId == message.controlId) {
      platform::Current().ui->EndModal(dialog, answer.result);
      return true;
    }
  }
  return false;
}

}  // namespace

int RunRetryDialog(platform::Window owner) {
  int result = platform::Current().ui->RunModal(IDD_RETRY, owner, RetryDialogProcedure);
  return result == RETRY_RETRY || result == RETRY_IGNORE ? result : RETRY_QUIT;
}
