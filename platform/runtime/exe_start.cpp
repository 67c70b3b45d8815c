// The programs' entry point (CdSetup.exe, NetSetup.exe, UnInstall.exe).
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

extern "C" void __main();
int main();

// The programs' entry. The x87 unit starts as the C runtime left it:
// FNINIT gives 64-bit precision, rounding to nearest, every exception
// masked.
extern "C" void WINAPI PagemintExeStart() {
  __asm__ __volatile__("fninit");
  pagemint_runtime::StartRuntime();
  __main();
  const int code = main();
  pagemint_runtime::RunExitList();
  ExitProcess(static_cast<UINT>(code));
}

