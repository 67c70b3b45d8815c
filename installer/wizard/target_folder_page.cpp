// Page 106: entry of the target folder. The field and TargetRoot mirror each
// other: activation writes TargetRoot into the field, and every change of
// the field copies its first 99 characters back.
#include <cstring>

#include "installer/engine/shared_state.h"
#include "installer/wizard/fatal_error.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/target_folder.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {

// The field's text is kept to 99 characters in TargetRoot.
constexpr int kFieldReadLimit = 100;

platform::Ui& Ui() { return *platform::Current().ui; }

// Set once the missing field has been reported: the message box itself
// changes the page's activation, which must not report it again.
bool g_missingFieldReported = false;

// The page cannot work without its field: the program ends.
platform::Window TargetField(platform::Window page) {
  platform::Window field = Ui().GetControl(page, IDC_TARGET_FIELD);
  if (!field && !g_missingFieldReported) {
    g_missingFieldReported = true;
    ShowFatalError(0);
  }
  return field;
}

void Open(platform::Window) { g_missingFieldReported = false; }

void ShowTargetRoot(platform::Window page) {
  if (platform::Window field = TargetField(page)) Ui().SetText(field, TargetRoot);
}

void FieldChanged(platform::Window page) {
  if (platform::Window field = TargetField(page)) Ui().GetText(field, TargetRoot, kFieldReadLimit);
}

// The stored folder is not consulted: Reset always gives the default.
void Reset(platform::Window page) {
  if (platform::Window field = TargetField(page)) Ui().SetText(field, DefaultTargetRoot);
}

void Browse(platform::Window page) {
  char picked[PATH_BUFFER_SIZE];
  if (!BrowseForFolder(page, picked)) return;
  picked[PATH_BUFFER_SIZE - 1] = '\0';
  std::strcpy(TargetRoot, picked);
  // The field's change report then cuts TargetRoot to 99 characters.
  if (platform::Window field = TargetField(page)) Ui().SetText(field, TargetRoot);
}

void Next(platform::Window page) { SwitchPage(page, IDD_CONFIRM); }

void Previous(platform::Window page) {
#ifdef NET_EDITION
  SwitchPage(page, IDD_WELCOME);
#else
  SwitchPage(page, IDD_INSTALL_TYPE);
#endif
}

const PageCommand kCommands[] = {
    {IDC_TARGET_FIELD, platform::NOTIFY_TEXT_CHANGED, FieldChanged},
    {IDC_TARGET_RESET, platform::NOTIFY_CLICKED, Reset},
    {IDC_TARGET_BROWSE, platform::NOTIFY_CLICKED, Browse},
    {IDC_TARGET_NEXT, platform::NOTIFY_CLICKED, Next},
    {IDC_TARGET_PREVIOUS, platform::NOTIFY_CLICKED, Previous},
};
const PageDefinition kTargetFolderPage = {false, true, Open, ShowTargetRoot, nullptr,
                                          kCommands, 5};

}  // namespace

bool TargetFolderPageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kTargetFolderPage, page, message);
}
