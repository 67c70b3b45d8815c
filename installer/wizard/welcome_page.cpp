// Page 101, the welcome page: its Next button leads to the licence (or, on a
// CD drive without long file names, the unpack offer) in CdSetup and
// straight to the target folder in NetSetup.
#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

#ifndef NET_EDITION
// A drive that reads only short names shows "LongFilename.txt" under its
// short name alone, so the lookup by the long name fails there. A folder of
// that name counts as found.
bool LongFileNamesReadable() {
  char path[PATH_BUFFER_SIZE];
  if (!ComposePath(path, PATH_BUFFER_SIZE, SourceRoot, "/", "LongFilename.txt")) return false;
  platform::FileEntry entry;
  return platform::Current().files->FindEntry(path, &entry);
}
#endif

void Next(platform::Window page) {
#ifdef NET_EDITION
  SwitchPage(page, IDD_TARGET_FOLDER);
#else
  SwitchPage(page, LongFileNamesReadable() ? IDD_LICENCE : IDD_NO_LONG_NAMES);
#endif
}

const PageCommand kCommands[] = {
    {IDC_WELCOME_NEXT, platform::NOTIFY_CLICKED, Next},
};
const PageDefinition kWelcomePage = {true, true, nullptr, nullptr, nullptr, kCommands, 1};

}  // namespace

bool WelcomePageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kWelcomePage, page, message);
}
