// The three computations of the shadower object and the operations behind
// them. Each computation builds its views, sheet and kernel for the one
// call, and writes its out-arguments or the shadow pixmap only after
// everything that can fail has run, so that E_FAIL leaves them untouched.
#include <climits>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "shadow/component/comumbracast.h"
#include "shadow/kernels/fast/fast_scan.h"
#include "shadow/kernels/kernel.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"
#include "shadow/raster/component_error.h"

namespace {

// Fills the slots of CheckInputPtrs that a computation does not use.
const int COMPUTE_UNUSED_SLOT = 0;

// The one boundary between the component's errors and the client: every
// exception, the component's own and the library's (a failed allocation of
// the kernel), becomes E_FAIL.
template <typename Computation>
HRESULT RunComputation(Computation&& computation) noexcept {
  try {
    computation();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// The pointer that a client variable holds; null when the variable's
// address is null as well.
template <typename T>
const void* HeldPointer(T* const* address) {
  return address != nullptr ? static_cast<const void*>(*address) : nullptr;
}

// The direct scan: every object pixel, top row first, through the scan
// protocol. With Kernel the kernel's exact class the per-pixel calls are
// bound at compile time; with CKernel they go through the virtual table.
template <typename Kernel>
void ScanWithProtocol(const CIntPair& shadowPosition, const CAlphaChannel& object, Kernel& kernel) {
  constexpr bool kBound = !std::is_abstract<Kernel>::value;
  const unsigned char mask = object.IsInverted() ? 0xFF : 0x00;
  const CIntPair widHei = object.GetDimensions();
  const CIntPair steps = object.GetSteps();
  const unsigned char* firstAlpha = widHei.x > 0 && widHei.y > 0 ? object.GetFirstAlpha() : nullptr;

  kernel.Begin(shadowPosition, object.GetPosition());
  for (int y = 0; y < widHei.y; ++y) {
    const unsigned char* alpha = firstAlpha != nullptr ? firstAlpha + static_cast<std::ptrdiff_t>(y) * steps.y : nullptr;
    for (int x = 0; x < widHei.x; ++x) {
      const unsigned char a = alpha[static_cast<std::ptrdiff_t>(x) * steps.x] ^ mask;
      const unsigned short coverage = static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(a));
      if constexpr (kBound) {
        kernel.Kernel::AddCoverage(coverage);
        kernel.Kernel::NextPixel();
      } else {
        kernel.AddCoverage(coverage);
        kernel.NextPixel();
      }
    }
    if constexpr (kBound)
      kernel.Kernel::NextRow();
    else
      kernel.NextRow();
  }
}

// Room for what a kernel adds to an object's extent when it places its
// weights: the largest disc or cone half-width, the offset, rounding.
const long long SCAN_PLACEMENT_MARGIN = 4096;

// The scans work in 32-bit target coordinates: an object and a shadow
// pixmap so far apart, or so near the ends of the coordinate range, that a
// placement would leave 32 bits are refused instead of wrapping. The floor
// shadow leans sideways by up to the object's height, so the height counts
// across as well.
void CheckScanGeometry(const CAlphaChannel& source, const CAlphaChannel& destination) {
  const CIntPair size = source.GetDimensions();
  const CIntPair from = source.GetPosition();
  const CIntPair to = destination.GetPosition();
  const long long reachX = 0LL + size.x + size.y + SCAN_PLACEMENT_MARGIN;
  const long long reachY = 0LL + size.y + SCAN_PLACEMENT_MARGIN;
  const auto fits = [](long long distance, long long reach) {
    return (distance < 0 ? -distance : distance) + reach <= INT_MAX;
  };
  if (!fits(0LL + from.x - to.x, reachX) || !fits(0LL + from.y - to.y, reachY) || !fits(from.x, reachX) ||
      !fits(from.y, reachY) || !fits(to.x, 0) || !fits(to.y, 0))
    throw CComponentError("CComUmbracast::RenderShadow()\n\nPositions out of range\n");
}

}  // namespace

HRESULT STDMETHODCALLTYPE CComUmbracast::FitObject(CIntPair* objectWidHei, CIntPair* objectOffset,
                                                   CIntPair** areaWidHei, int /*ignored*/) {
  return RunComputation([&] {
    CheckInputPtrs(objectWidHei, objectOffset, HeldPointer(areaWidHei), &COMPUTE_UNUSED_SLOT,
                   &COMPUTE_UNUSED_SLOT, &COMPUTE_UNUSED_SLOT);
    const CIntPair area = **areaWidHei;
    // The fit reads only parameters: an empty object and an empty target.
    const CAlphaChannel noObject;
    CSheet<short> noTarget;
    const std::unique_ptr<CKernel> kernel(CreateKernel(noTarget, noObject));
    CIntPair size;
    CIntPair offset;
    kernel->FitObject(size, offset, area);
    *objectWidHei = size;
    *objectOffset = offset;
  });
}

HRESULT STDMETHODCALLTYPE CComUmbracast::GetShadowRect(CIntPair* shadowWidHei, CIntPair* shadowPosition,
                                                       unsigned char** objectPixels, CIntPair** objectWidHei,
                                                       CIntPair** objectPosition) {
  return RunComputation([&] {
    CheckInputPtrs(shadowWidHei, shadowPosition, HeldPointer(objectPixels), HeldPointer(objectWidHei),
                   HeldPointer(objectPosition), &COMPUTE_UNUSED_SLOT);
    CAlphaChannel object;
    object.SetReference(*objectPixels, **objectWidHei, **objectPosition, m_alphaInverted, m_bottomUp);
    // The measuring kernel never writes to its target.
    CSheet<short> noTarget;
    const std::unique_ptr<CKernel> kernel(CreateKernel(noTarget, object));
    CIntPair widHei;
    CIntPair position;
    kernel->GetShadowRect(widHei, position, object);
    *shadowWidHei = widHei;
    *shadowPosition = position;
  });
}

HRESULT STDMETHODCALLTYPE CComUmbracast::RenderShadow(unsigned char** shadowPixels, CIntPair** shadowWidHei,
                                                      CIntPair** shadowPosition, unsigned char** objectPixels,
                                                      CIntPair** objectWidHei, CIntPair** objectPosition) {
  return RunComputation([&] {
    CheckInputPtrs(HeldPointer(shadowPixels), HeldPointer(shadowWidHei), HeldPointer(shadowPosition),
                   HeldPointer(objectPixels), HeldPointer(objectWidHei), HeldPointer(objectPosition));
    CAlphaChannel source;
    source.SetReference(*objectPixels, **objectWidHei, **objectPosition, m_alphaInverted, m_bottomUp);
    CAlphaChannel destination;
    destination.SetReference(*shadowPixels, **shadowWidHei, **shadowPosition, m_alphaInverted, m_bottomUp);

    CSheet<short> sheet;
    CIntPair position;
    destination.PrepareSheet(sheet, position);
    CheckScanGeometry(source, destination);
    const std::unique_ptr<CKernel> kernel(CreateKernel(sheet, source));
    // An object without pixels deposits nothing: its rows, however many,
    // need no walk. The fast scans deposit the direct scan's bits; they
    // decline when the reference path is pinned (SetShadowPathForTesting)
    // or for a kernel they do not serve.
    const CIntPair objectSize = source.GetDimensions();
    if (objectSize.x > 0 && objectSize.y > 0 && !ScanObjectFast(position, source, *kernel))
      ScanObject(position, source, *kernel);
    // The only write to the client's shadow pixmap, and a complete one.
    destination.SetElementsFromSheet(sheet);
  });
}

CKernel* CComUmbracast::CreateKernel(CSheet<short>& target, const CAlphaChannel& object) const {
  if (m_shadowType == SHADOW_FLOOR)
    return new CKernelFloor(m_opacity, m_blur, m_angle, m_scale, &target, object, m_baseline);
  return new CKernelWall(m_opacity, m_blur, m_offset, &target);
}

void CComUmbracast::ScanObject(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernel& kernel) const {
  // The kernels that CreateKernel makes are scanned without a virtual call
  // per pixel; any other kernel through its virtual table. Both run the
  // same protocol and give the same sheet.
  const std::type_info& type = typeid(kernel);
  if (type == typeid(CKernelWall))
    ScanWithProtocol(shadowPosition, object, static_cast<CKernelWall&>(kernel));
  else if (type == typeid(CKernelFloor))
    ScanWithProtocol(shadowPosition, object, static_cast<CKernelFloor&>(kernel));
  else
    ScanWithProtocol<CKernel>(shadowPosition, object, kernel);
}

void CComUmbracast::CheckInputPtrs(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                   const void* a6) {
  if (a1 == nullptr || a2 == nullptr || a3 == nullptr || a4 == nullptr || a5 == nullptr || a6 == nullptr)
    throw CComponentError("CComUmbracast::CheckInputPtrs()\n\nOne or more input pointers are null\n");
}
