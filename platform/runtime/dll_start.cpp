// The library's entry point (ComUmbracast.dll).
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

extern "C" void __main();

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The library's entry. It leaves the caller's x87 control word alone: the
// component sets its own around its computations.
extern "C" BOOL WINAPI PagemintDllStart(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    pagemint_runtime::StartRuntime();
    __main();
  }
  const BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
    pagemint_runtime::RunExitList();
  }
  if (reason == DLL_THREAD_DETACH || reason == DLL_PROCESS_DETACH) pagemint_runtime::ReleaseThreadData();
  return result;
}
