// The three computations of the shadower object and the operations behind
// them. Each computation builds its views and kernel for the one call (the
// accumulation sheet is the object's kept one when no other rendering has
// it), and writes its out-arguments or the shadow pixmap only after
// everything that can fail has run, so that E_FAIL leaves them untouched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "shadow/component/comumbracast.h"
#include "shadow/component/render_scratch.h"
#include "shadow/component/shadow_pixmap_rows.h"
#include "shadow/kernels/fast/fast_scan.h"
#include "shadow/kernels/fast/shadow_path.h"
#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/kernel.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/kernel_wall.h"
#include "shadow/kernels/x87_precision.h"
#include "shadow/raster/component_error.h"

namespace {

// Fills the slots of CheckInputPtrs that a computation does not use.
const int COMPUTE_UNUSED_SLOT = 0;

// The one boundary between the component's errors and the client: every
// exception, the component's own and the library's (a failed allocation of
// the kernel), becomes E_FAIL. The computation runs at double precision
// whatever the caller's x87 setting, which is back when this returns.
template <typename Computation>
HRESULT RunComputation(Computation&& computation) noexcept {
  const CX87PrecisionGuard precision;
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
    CRenderSheet scratch(m_scratch);
    const std::unique_ptr<CKernel> kernel(CreateKernel(noTarget, noObject, scratch.KeptWallDisc()));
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
    CRenderSheet scratch(m_scratch);
    const std::unique_ptr<CKernel> kernel(CreateKernel(noTarget, object, scratch.KeptWallDisc()));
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

    // The object's held sheet and row kernels when no other rendering has
    // them (the sheet's memory stays mapped from the last rendering of this
    // size), else a sheet of the call's own and row kernels built for it.
    CRenderSheet renderSheet(m_scratch);
    // An object without pixels casts no shadow: its rows, however many, and
    // its position, however far out, need no kernel and no walk. A kernel
    // refuses a placement that leaves 32 bits. The fast scans deposit the
    // direct scan's bits; they decline when the reference path is pinned
    // (SetShadowPathForTesting) or for a kernel they do not serve.
    const CIntPair objectSize = source.GetDimensions();
    const CIntPair shadowSize = destination.GetDimensions();
    std::unique_ptr<CKernel> kernel;
    if (objectSize.x > 0 && objectSize.y > 0) {
      kernel.reset(CreateKernel(renderSheet.Unsized(), source, renderSheet.KeptWallDisc()));
      // Where the fast scan finishes the shadow row by row, each row goes
      // into the pixmap as it is finished, and no sheet is needed. It
      // declines before writing anything. A shadow pixmap whose bytes would
      // not fit the address space cannot be the client's memory: it is
      // left to the sheet, which cannot be had for it either, so that the
      // call fails without writing.
      const unsigned long long shadowPixels =
          static_cast<unsigned long long>(shadowSize.x) * static_cast<unsigned long long>(shadowSize.y);
      const bool pixmapFits = shadowPixels <= SIZE_MAX / CAlphaChannel::ALPHA_BYTES_PER_PIXEL;
      CShadowPixmapRows rows(destination, GetSpanOps(GetShadowPath()));
      if (pixmapFits && ScanObjectFastToRows(destination.GetPosition(), source, *kernel, rows)) return;
      // A fast scan that needs the whole sheet (the floor's) takes it
      // uncleared: it clears each row as it reaches it and converts each
      // at the end while it is in the cache.
      if (pixmapFits) {
        renderSheet.Get(shadowSize.x, shadowSize.y);
        CRowKernelStore* kept = renderSheet.KeptRowKernels();
        if (ScanObjectFastThroughTarget(destination.GetPosition(), source, *kernel, kept, rows)) return;
      }
    }
    CSheet<short>& sheet = renderSheet.Get(shadowSize.x, shadowSize.y);
    CIntPair position;
    destination.PrepareSheet(sheet, position);
    if (kernel != nullptr && !ScanObjectFast(position, source, *kernel, renderSheet.KeptRowKernels()))
      ScanObject(position, source, *kernel);
    // The only write to the client's shadow pixmap, and a complete one. On
    // a fast path the span operations convert the rows, with the same bytes.
    const CSpanOps* ops = GetSpanOps(GetShadowPath());
    if (ops == nullptr) {
      destination.SetElementsFromSheet(sheet);
      return;
    }
    CShadowPixmapRows rows(destination, ops);
    const short* elements = sheet.GetElements();
    for (int y = 0; y < shadowSize.y; ++y)
      rows.TakeRow(y, elements + static_cast<std::ptrdiff_t>(y) * shadowSize.x);
  });
}

CKernel* CComUmbracast::CreateKernel(CSheet<short>& target, const CAlphaChannel& object,
                                     CKeptWallDisc* keptDisc) const {
  if (m_shadowType == SHADOW_FLOOR)
    return new CKernelFloor(m_opacity, m_blur, m_angle, m_scale, &target, object, m_baseline);
  if (keptDisc != nullptr && keptDisc->blur == m_blur)
    return new CKernelWall(m_opacity, m_blur, m_offset, &target, keptDisc->weights);
  std::unique_ptr<CKernelWall> kernel(new CKernelWall(m_opacity, m_blur, m_offset, &target));
  if (keptDisc != nullptr) {
    // Marked as none while it is copied: a failed copy leaves nothing kept.
    keptDisc->blur = -1;
    keptDisc->weights = kernel->GetWeights();
    keptDisc->blur = m_blur;
  }
  return kernel.release();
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
