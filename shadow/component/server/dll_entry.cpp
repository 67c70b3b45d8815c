// The library entry point of ComUmbracast.dll: at load it records its
// module, installs the Win32 services into this library's own platform and
// hands the class table to the server; at unload it releases the cached
// class factory. Thread attach and detach need nothing.
#include "platform/com_types.h"
#include "platform/platform.h"
#include "platform/win32/modules_win32.h"
#include "platform/win32/registry_win32.h"
#include "shadow/component/server/com_server.h"
#include "shadow/component/server/umbracast_class_table.h"

namespace {
platform::win32::CWin32Registry g_registry;
platform::win32::CWin32Modules g_modules;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: {
      platform::Services services;
      services.registry = &g_registry;
      services.modules = &g_modules;
      platform::Install(services);
      ComServer().Attach(instance, UmbracastClassTable());
      break;
    }
    case DLL_PROCESS_DETACH:
      ComServer().Detach();
      break;
    default:
      break;
  }
  return TRUE;
}
