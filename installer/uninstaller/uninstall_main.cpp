// Entry point of UnInstall.exe: installs the Win32 services as the
// process's platform and runs the uninstall; the exit code is its outcome
// (uninstall_run.h).
#include "installer/uninstaller/uninstall_run.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::win32::CWin32Platform backends;
  return RunUninstallProgram();
}
