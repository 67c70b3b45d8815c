// Entry point of UnInstall.exe: installs the Win32 services as the
// process's platform and runs the uninstall. The command line is ignored;
// the exit code is always 0.
#include "installer/uninstaller/uninstall_run.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::win32::CWin32Platform backends;
  RunUninstall();
  return 0;
}
