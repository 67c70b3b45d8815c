#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/fast/span_ops_scalar.h"

const CSpanOps* GetSpanOps(ShadowPath path) {
  if (!IsShadowPathAvailable(path)) return nullptr;
  switch (path) {
    case SHADOW_PATH_REFERENCE:
      return nullptr;
    case SHADOW_PATH_FAST_SCALAR:
      return &GetSpanOpsScalar();
    case SHADOW_PATH_FAST_SSE2:
      return &GetSpanOpsSse2();
    case SHADOW_PATH_FAST_AVX2:
      return &GetSpanOpsAvx2();
    case SHADOW_PATH_FAST_MMX:
      return &GetSpanOpsMmx();
    case SHADOW_PATH_FAST:
      // The widest variant that the processor and system run: MMX where
      // SSE2 is not usable (a Pentium MMX or Pentium II, or any processor
      // under Windows 95 or NT 4); the portable one (x87 code on the 32-bit
      // builds) where there is no MMX either.
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_AVX2)) return &GetSpanOpsAvx2();
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_SSE2)) return &GetSpanOpsSse2();
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_MMX)) return &GetSpanOpsMmx();
      return &GetSpanOpsScalar();
  }
  return nullptr;
}
