// CSpanOps in AVX2: sixteen 16-bit lanes. The functions are compiled for
// AVX2 one by one (the rest of the program stays generic, x87 code on the
// 32-bit builds) and run only after the processor and the system have been
// asked (ProcessorRunsAvx2). On 32-bit Windows the stack is only 4-byte
// aligned on entry: the compiler realigns it in the functions that keep
// 256-bit values there and spills them with unaligned moves. The operations
// themselves are span_ops_simd.inc's; this file gives them AVX2's lanes.
#include <immintrin.h>

#include <cstddef>

#include "shadow/kernels/fast/span_ops_scalar.h"

#define PAGEMINT_SPAN_TARGET __attribute__((target("avx2")))

namespace {

struct CLanesAvx2 {
  static constexpr const char* NAME = "avx2";
  using Vector = __m256i;
  static constexpr int LANES = 16;
  // SSE registers need nothing at the end of a function.
  struct Session {
    Session() {}
  };
  using Weights = __m256d;

  PAGEMINT_SPAN_TARGET static Vector Load(const std::uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  PAGEMINT_SPAN_TARGET static void Store(std::uint16_t* p, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  PAGEMINT_SPAN_TARGET static Vector Add(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Subtract(Vector a, Vector b) { return _mm256_sub_epi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Splat(std::uint16_t value) { return _mm256_set1_epi16(static_cast<short>(value)); }
  PAGEMINT_SPAN_TARGET static Vector SplatWord(std::uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
  PAGEMINT_SPAN_TARGET static Weights SplatWeight(double weight) { return _mm256_set1_pd(weight); }

  // Four floats times weight, truncated to int32 (vcvttpd2dq).
  PAGEMINT_SPAN_TARGET static __m128i ScaleFour(const float* weights, Weights weight) {
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(weights)), weight));
  }

  using Scale = __m256;
  using Guard = __m256i;
  PAGEMINT_SPAN_TARGET static Scale SplatScale(float weight) { return _mm256_set1_ps(weight); }
  PAGEMINT_SPAN_TARGET static Guard NoGuard() { return _mm256_setzero_si256(); }
  // As in SSE2, with the eight floats in one register.
  PAGEMINT_SPAN_TARGET static __m128i ScaleEight(const float* weights, Scale weight, Guard& guard) {
    const __m256i values = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(weights), weight));
    guard = _mm256_or_si256(guard, values);
    return _mm_packs_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
  }
  PAGEMINT_SPAN_TARGET static bool GuardHolds(Guard guard) {
    return _mm256_testz_si256(guard, _mm256_set1_epi32(static_cast<int>(0xFFFF8000u))) != 0;
  }

  // The floor's amounts sixteen at a time, as the 128-bit ones are eight
  // at a time (span_ops_simd.inc's CEightAmounts). The packs work within
  // each 128-bit half, and the lane shifts cross the halves through
  // vperm2i128 and vpalignr.
  struct WideAmounts {
    using Block = __m256i;
    static constexpr int SIZE = 16;
    PAGEMINT_SPAN_TARGET static Block Scale(const float* weights, __m256 weight, __m256i& guard) {
      const __m256i low = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(weights), weight));
      const __m256i high = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(weights + 8), weight));
      guard = _mm256_or_si256(guard, _mm256_or_si256(low, high));
      return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    }
    PAGEMINT_SPAN_TARGET static Block Load(const std::uint16_t* p) { return CLanesAvx2::Load(p); }
    PAGEMINT_SPAN_TARGET static void Store(std::uint16_t* p, Block v) { CLanesAvx2::Store(p, v); }
    PAGEMINT_SPAN_TARGET static Block Add(Block a, Block b) { return _mm256_add_epi16(a, b); }
    PAGEMINT_SPAN_TARGET static Block Subtract(Block a, Block b) { return _mm256_sub_epi16(a, b); }
    PAGEMINT_SPAN_TARGET static Block Zero() { return _mm256_setzero_si256(); }
    template <int N>
    PAGEMINT_SPAN_TARGET static Block ShiftUp(Block v, Block below) {
      // [below's high half, v's low half] gives each half the lanes that
      // come in from below it.
      return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(below, v, 0x21), 16 - 2 * N);
    }
    template <int N>
    PAGEMINT_SPAN_TARGET static Block ShiftDown(Block v) {
      const __m256i above = _mm256_permute2x128_si256(v, v, 0x81);  // [v's high half, zeros]
      return _mm256_alignr_epi8(above, v, 2 * N);
    }
  };

  PAGEMINT_SPAN_TARGET static void ConvertBlock(unsigned char* pixels, const std::uint16_t* elements, Vector flip) {
    // As in SSE2, sixteen at a time; the packs and unpacks work within each
    // 128-bit half, so the halves are put back in order before the stores.
    const __m256i zero = _mm256_setzero_si256();
    const __m256i shifted = _mm256_srli_epi16(Load(elements), 7);
    const __m256i alpha = _mm256_unpacklo_epi8(zero, _mm256_packus_epi16(shifted, shifted));
    const __m256i low = _mm256_xor_si256(_mm256_unpacklo_epi16(zero, alpha), flip);
    const __m256i high = _mm256_xor_si256(_mm256_unpackhi_epi16(zero, alpha), flip);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 32), _mm256_permute2x128_si256(low, high, 0x31));
  }
};

#include "shadow/kernels/fast/span_ops_simd.inc"

// Made while the file loads, so that no thread races its construction.
const CSpanOpsSimd<CLanesAvx2> g_ops;

}  // namespace

const CSpanOps& GetSpanOpsAvx2() { return g_ops; }
