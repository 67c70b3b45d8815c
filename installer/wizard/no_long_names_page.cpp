// Page 115 (CdSetup): the CD drive cannot read long file names; Unpack
// starts the unpack program beside the installer and ends the installer.
#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace {
// The unpack program carries on alone; whether it started is not examined.
void Unpack(platform::Window page) {
  char path[PATH_BUFFER_SIZE];
  if (ComposePath(path, PATH_BUFFER_SIZE, SourceRoot, "/", "MintPkg.exe"))
    platform::Current().shell->Execute(page, "open", path, nullptr, ".", platform::SHOW_NORMAL);
  RequestQuit();
}

void Previous(platform::Window page) { SwitchPage(page, IDD_WELCOME); }

const PageCommand kCommands[] = {
    {IDC_NOLFN_UNPACK, platform::NOTIFY_CLICKED, Unpack},
    {IDC_NOLFN_PREVIOUS, platform::NOTIFY_CLICKED, Previous},
};
const PageDefinition kNoLongNamesPage = {false, true, nullptr, nullptr, nullptr, kCommands, 2};
}  // namespace

bool NoLongNamesPageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kNoLongNamesPage, page, message);
}
