// The toolchain's COM declarations (GUID, HRESULT, IUnknown, IClassFactory).
#pragma once
#include <windows.h>
#include <objbase.h>
#include <unknwn.h>
