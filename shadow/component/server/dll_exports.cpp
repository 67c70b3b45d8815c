// The four exports of ComUmbracast.dll; ComUmbracast.def names them without
// their __stdcall decoration and gives them the ordinals 1 to 4.
#include "platform/com_types.h"
#include "shadow/component/server/com_server.h"

extern "C" {

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return ComServer().CanUnloadNow(); }

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID interfaceId, LPVOID* out) {
  return ComServer().GetClassObject(classId, interfaceId, out);
}

HRESULT STDAPICALLTYPE DllRegisterServer() { return ComServer().RegisterServer(); }

HRESULT STDAPICALLTYPE DllUnregisterServer() { return ComServer().UnregisterServer(); }

}  // extern "C"
