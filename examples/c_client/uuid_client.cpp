// uuid_client: the C++ form of a client, from the SDK header alone. The
// class and the interface are named by their uuids (__uuidof, IID_PPV_ARGS),
// as with the Windows headers' interfaces. Prints the fit of a 100 x 50
// area; exit code 0 when the uuids are the header's identifiers and the
// object answered.
#include <windows.h>
#include <initguid.h>
#include <cstdio>

#include "ComUmbracast.h"

int main() {
  if (!IsEqualGUID(__uuidof(IComUmbracast), IID_IComUmbracast) ||
      !IsEqualGUID(__uuidof(CComUmbracast), CLSID_CComUmbracast)) {
    std::printf("FAILED: __uuidof gives other identifiers than the header's\n");
    return 1;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IComUmbracast* shadower = nullptr;
  HRESULT hr = CoCreateInstance(__uuidof(CComUmbracast), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shadower));
  if (SUCCEEDED(hr)) {
    CIntPair area = {100, 50};
    CIntPair* areaPointer = &area;
    CIntPair size, offset;
    hr = shadower->FitObject(&size, &offset, &areaPointer, 0);
    if (SUCCEEDED(hr)) std::printf("wall fit into 100 x 50: %d x %d at (%d, %d)\n", size.x, size.y, offset.x, offset.y);
    shadower->Release();
  }
  CoUninitialize();
  if (FAILED(hr)) std::printf("FAILED: 0x%08lX\n", static_cast<unsigned long>(hr));
  return SUCCEEDED(hr) ? 0 : 1;
}
