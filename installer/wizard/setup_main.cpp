// Entry point of CdSetup.exe and NetSetup.exe: installs the Win32 services
// as the process's platform and runs the wizard. The command line is
// ignored; the exit code is always 0.
#include "installer/wizard/wizard.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::win32::CWin32Platform backends;
  RunWizard(backends.ProgramModule());
  return 0;
}
