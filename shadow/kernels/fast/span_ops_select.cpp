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
#if defined(PAGEMINT_FAST_HAVE_AVX2)
      return &GetSpanOpsAvx2();
#else
      return nullptr;
#endif
    case SHADOW_PATH_FAST:
      if (IsShadowPathAvailable(SHADOW_PATH_FAST_AVX2)) return GetSpanOps(SHADOW_PATH_FAST_AVX2);
      return &GetSpanOpsSse2();
  }
  return nullptr;
}
