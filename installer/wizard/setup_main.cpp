// Entry point of CdSetup.exe and NetSetup.exe: installs the Win32 services
// as the process's platform, gives the progress page the engine's install
// run and runs the wizard. The command line is ignored; the exit code is
// always 0.
#include "installer/engine/install_run.h"
#include "installer/wizard/progress_page.h"
#include "installer/wizard/progress_page_reporter.h"
#include "installer/wizard/wizard.h"
#include "platform/win32/win32_platform.h"

namespace {

// The product's install, reported on the progress page it runs behind.
int InstallOnPage(platform::Window page, const char* sourceRoot, const char* targetRoot) {
  CProgressPageReporter reporter(page);
  return RunInstall(reporter, sourceRoot, targetRoot);
}

}  // namespace

int main() {
  platform::win32::CWin32Platform backends;
  SetInstallRunner(InstallOnPage);
  RunWizard(backends.ProgramModule());
  return 0;
}
