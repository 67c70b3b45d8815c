// Page 114 (CdSetup): the choice between a CD install and a full install.
// The radio buttons always show InstallType, which only they change.
#include "installer/engine/shared_state.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
void ShowInstallType(platform::Window page) {
  platform::Current().ui->SelectRadio(page, IDC_TYPE_CD, IDC_TYPE_FULL,
                                      InstallType == INSTALL_CD ? IDC_TYPE_CD : IDC_TYPE_FULL);
}

void ChooseCd(platform::Window) { InstallType = INSTALL_CD; }
void ChooseFull(platform::Window) { InstallType = INSTALL_FULL; }
void Next(platform::Window page) { SwitchPage(page, IDD_TARGET_FOLDER); }
void Previous(platform::Window page) { SwitchPage(page, IDD_LICENCE); }

const PageCommand kCommands[] = {
    {IDC_TYPE_CD, platform::NOTIFY_CLICKED, ChooseCd},
    {IDC_TYPE_FULL, platform::NOTIFY_CLICKED, ChooseFull},
    {IDC_TYPE_NEXT, platform::NOTIFY_CLICKED, Next},
    {IDC_TYPE_PREVIOUS, platform::NOTIFY_CLICKED, Previous},
};
const PageDefinition kInstallTypePage = {false, true, nullptr, ShowInstallType, nullptr,
                                         kCommands, 4};
}  // namespace

bool InstallTypePageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kInstallTypePage, page, message);
}
