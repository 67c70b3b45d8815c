/*
 * Fills the process-wide state that the pages work with, step by step, and gives up at the first
 * step that fails. The program folder, the system check and the stored target folder come in this
 * order before the welcome page opens.
 */
#include "installer/wizard/wizard.h"

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/check_system.h"
#include "installer/wizard/fatal_error.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/program_folder.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/stored_target_root.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"
#include "platform/ui.h"

int RunWizard(platform::ModuleHandle module) {
  ModuleInstance = module;
#ifdef NET_EDITION
  InstallType = INSTALL_FULL;
#else
  InstallType = INSTALL_CD;
#endif
  ProgressTotal.store(ManifestCount);
  platform::Ui& ui = *platform::Current().ui;

  if (!GetProgramFolder(SourceRoot, PATH_BUFFER_SIZE - 1)) {
    ShowFatalError(2);
    ui.RunMessageLoop();
    return 0;
  }
  // A refusal returns without running the message loop, unlike the missing program folder above.
  if (!CheckSystem()) return 0;
  LoadStoredTargetRoot(TargetRoot);

  // A welcome page that cannot be shown would leave nothing to end the loop.
  if (!RunWizardPages(IDD_WELCOME)) RequestQuit();
  ui.RunMessageLoop();
  return 0;
}
