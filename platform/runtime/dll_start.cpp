// The library's entry point (ComUmbracast.dll).
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

extern "C" void __main();

// The unwind tables of the library's exceptions: the .eh_frame section,
// between the markers that the link puts first and last (eh_frame_begin.c,
// eh_frame_end.c, the specs file made in CMakeLists.txt), registered with
// the unwinder while the library is loaded.
extern "C" const char pagemint_eh_frame_begin[];
extern "C" void __register_frame_info(const void* begin, void* object);
extern "C" void* __deregister_frame_info(const void* begin);

namespace {
// The unwinder's record of the table (its struct object: six words; room
// for more).
void* g_frameObject[16];
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// The library's entry. It leaves the caller's x87 control word alone: the
// component sets its own around its computations.
extern "C" BOOL WINAPI PagemintDllStart(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    pagemint_runtime::StartRuntime();
    __register_frame_info(pagemint_eh_frame_begin, g_frameObject);
    __main();
  }
  const BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
    pagemint_runtime::RunExitList();
  }
  if (reason == DLL_THREAD_DETACH || reason == DLL_PROCESS_DETACH) pagemint_runtime::ReleaseThreadData();
  if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
    __deregister_frame_info(pagemint_eh_frame_begin);
  }
  return result;
}
