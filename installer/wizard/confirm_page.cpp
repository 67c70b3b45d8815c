// Page 107: shows the target folder; Install checks it (creating it when the
// user agrees) and hands over to the progress page.
#include "installer/engine/shared_state.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/target_folder.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
void ShowTargetRoot(platform::Window page) {
  platform::Ui& ui = *platform::Current().ui;
  // What this page shows is what the install checks, uses and stores.
  TrimTargetFolderName(TargetRoot);
  if (platform::Window folder = ui.GetControl(page, IDC_CONFIRM_FOLDER)) ui.SetText(folder, TargetRoot);
}

// Set while Install runs: its check, its questions and the whole install.
bool g_installing = false;

void Install(platform::Window page) {
  g_installing = true;
  if (ValidateTargetRoot(page, TargetRoot) != 0) SwitchPage(page, IDD_PROGRESS);
  g_installing = false;
}

void Previous(platform::Window page) { SwitchPage(page, IDD_TARGET_FOLDER); }

const PageCommand kCommands[] = {
    {IDC_CONFIRM_INSTALL, platform::NOTIFY_CLICKED, Install},
    {IDC_CONFIRM_PREVIOUS, platform::NOTIFY_CLICKED, Previous},
};
const PageDefinition kConfirmPage = {false, true, nullptr, ShowTargetRoot, nullptr, kCommands, 2};
}  // namespace

bool ConfirmPageProcedure(platform::Window page, const platform::PageMessage& message) {
  // One install at a time. While Install runs, the page (hidden beneath the
  // progress page, or beneath its own question) takes no input: a second
  // click already queued for it would otherwise start a second install
  // inside the first, whose progress page would wait for the first worker
  // while that worker waits for this thread. Only the page switch's close
  // gets through.
  if (g_installing && (message.event == platform::PageEvent::Command ||
                       message.event == platform::PageEvent::Activate ||
                       message.event == platform::PageEvent::CloseBox))
    return true;
  return DispatchPageEvent(kConfirmPage, page, message);
}
