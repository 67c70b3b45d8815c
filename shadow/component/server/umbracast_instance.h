// Instance creation for CComUmbracast: the operation its class entry gives
// the class factory.
#pragma once
#include "platform/com_types.h"

// A new object, the library locked for it, and its interfaceId in *out.
// E_OUTOFMEMORY when it cannot be allocated; a QueryInterface error leaves
// the lock count as it was and *out null.
HRESULT CreateUmbracastInstance(REFIID interfaceId, void** out);
