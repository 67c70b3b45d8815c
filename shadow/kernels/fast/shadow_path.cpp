#include "shadow/kernels/fast/shadow_path.h"

#include <atomic>

#include "shadow/kernels/simd_support.h"

namespace {

// Read once per rendering by every thread that renders.
std::atomic<int> g_shadowPath(SHADOW_PATH_FAST);
std::atomic<unsigned long> g_fastScans(0);

}  // namespace

void SetShadowPathForTesting(ShadowPath path) { g_shadowPath.store(path, std::memory_order_relaxed); }

ShadowPath GetShadowPath() { return static_cast<ShadowPath>(g_shadowPath.load(std::memory_order_relaxed)); }

bool IsShadowPathAvailable(ShadowPath path) {
  switch (path) {
    case SHADOW_PATH_FAST:
    case SHADOW_PATH_REFERENCE:
    case SHADOW_PATH_FAST_SCALAR:
      return true;
    case SHADOW_PATH_FAST_SSE2:
      return ProcessorRunsSse2();
    case SHADOW_PATH_FAST_AVX2:
      return ProcessorRunsAvx2();
    case SHADOW_PATH_FAST_MMX:
      return ProcessorRunsMmx();
  }
  return false;
}

const char* GetShadowPathName(ShadowPath path) {
  switch (path) {
    case SHADOW_PATH_FAST:
      return "fast";
    case SHADOW_PATH_REFERENCE:
      return "reference";
    case SHADOW_PATH_FAST_SCALAR:
      return "scalar";
    case SHADOW_PATH_FAST_SSE2:
      return "sse2";
    case SHADOW_PATH_FAST_AVX2:
      return "avx2";
    case SHADOW_PATH_FAST_MMX:
      return "mmx";
  }
  return "unknown";
}

unsigned long GetFastScanCountForTesting() { return g_fastScans.load(std::memory_order_relaxed); }

void CountFastScan() { g_fastScans.fetch_add(1, std::memory_order_relaxed); }
