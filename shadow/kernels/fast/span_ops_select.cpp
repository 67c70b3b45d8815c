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
    case SHADOW_PATH_FAST:
      // The widest variant that the processor and system run; the portable
      // one (x87 code on the 32-bit builds) where they run none.
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_AVX2)) return &GetSpanOpsAvx2();
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_SSE2)) return &GetSpanOpsSse2();
      return &GetSpanOpsScalar();
  }
  return nullptr;
}
