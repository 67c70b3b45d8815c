// Page 116 (CdSetup): the licence text from beside the installer; Next
// accepts it. The text is loaded afresh every time the page opens.
#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/licence_text.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {
// Without its file the page still works: the field stays empty and Next
// still accepts.
void ShowLicence(platform::Window page) {
  platform::Ui& ui = *platform::Current().ui;
  platform::Window field = ui.GetControl(page, IDC_LICENCE_TEXT);
  if (!field) return;
  char path[PATH_BUFFER_SIZE];
  bool loaded = ComposePath(path, PATH_BUFFER_SIZE, SourceRoot, "/", "Licence.txt") &&
                LoadLicenceText(field, path);
  if (!loaded)
    ui.ShowMessageBox(page, "Could not find licence file", "Error", platform::MessageBoxButtons::Ok);
}

void Next(platform::Window page) { SwitchPage(page, IDD_INSTALL_TYPE); }
void Previous(platform::Window page) { SwitchPage(page, IDD_WELCOME); }
void Exit(platform::Window) { RequestQuit(); }

const PageCommand kCommands[] = {
    {IDC_LICENCE_NEXT, platform::NOTIFY_CLICKED, Next},
    {IDC_LICENCE_PREVIOUS, platform::NOTIFY_CLICKED, Previous},
    {IDC_LICENCE_EXIT, platform::NOTIFY_CLICKED, Exit},
};
const PageDefinition kLicencePage = {false, true, ShowLicence, nullptr, nullptr, kCommands, 3};
}  // namespace

bool LicencePageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kLicencePage, page, message);
}
