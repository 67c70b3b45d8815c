#include "shadow/component/server/umbracast_instance.h"

#include <new>

#include "shadow/component/comumbracast.h"
#include "shadow/component/server_lock.h"

HRESULT CreateUmbracastInstance(REFIID interfaceId, void** out) {
  CComUmbracast* object = new (std::nothrow) CComUmbracast();
  if (object == nullptr) return E_OUTOFMEMORY;
  // The object's last Release unlocks the library again.
  ServerLock();
  const HRESULT result = object->QueryInterface(interfaceId, out);
  if (FAILED(result)) {
    // Nothing holds a reference yet, so the object goes without a Release.
    ServerUnlock();
    delete object;
  }
  return result;
}
