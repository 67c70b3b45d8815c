// CSpanOps in SSE2: eight 16-bit lanes. paddw and psubw wrap modulo 65536;
// cvttpd2dq truncates like the scalar conversion (out-of-range values give
// 0x80000000 in both). The functions are compiled for SSE2 one by one: on
// the 32-bit builds the rest of the program is x87 code, and these run only
// after the processor and the system have been asked (GetSpanOps). The
// operations themselves are span_ops_simd.inc's; this file gives them SSE2's
// lanes.
#include <emmintrin.h>

#include <cstddef>

#include "shadow/kernels/fast/span_ops_scalar.h"

#define PAGEMINT_SPAN_TARGET __attribute__((target("sse2")))

namespace {

struct CLanesSse2 {
  static constexpr const char* NAME = "sse2";
  using Vector = __m128i;
  static constexpr int LANES = 8;
  // SSE registers need nothing at the end of a function.
  struct Session {
    Session() {}
  };
  using Weights = __m128d;

  PAGEMINT_SPAN_TARGET static Vector Load(const std::uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  PAGEMINT_SPAN_TARGET static void Store(std::uint16_t* p, Vector v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  PAGEMINT_SPAN_TARGET static Vector Add(Vector a, Vector b) { return _mm_add_epi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Subtract(Vector a, Vector b) { return _mm_sub_epi16(a, b); }
  PAGEMINT_SPAN_TARGET static Vector Splat(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
  PAGEMINT_SPAN_TARGET static Vector SplatWord(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
  PAGEMINT_SPAN_TARGET static Weights SplatWeight(double weight) { return _mm_set1_pd(weight); }

  // Four floats from anywhere, in one movdqu: tuned for the 32-bit build's
  // processor, the compiler splits movups into two half loads.
  PAGEMINT_SPAN_TARGET static __m128 LoadFour(const float* weights) {
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
  }

  // Four floats times weight, truncated to int32.
  PAGEMINT_SPAN_TARGET static __m128i ScaleFour(const float* weights, Weights weight) {
    const __m128 f = LoadFour(weights);
    const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(f), weight));
    const __m128i high = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(f, f)), weight));
    return _mm_unpacklo_epi64(low, high);
  }

  using Scale = __m128;   // the weight in every float lane
  using Guard = __m128i;  // the int32 results OR-ed together
  PAGEMINT_SPAN_TARGET static Scale SplatScale(float weight) { return _mm_set1_ps(weight); }
  PAGEMINT_SPAN_TARGET static Guard NoGuard() { return _mm_setzero_si128(); }
  // Eight floats times weight in single precision (rounded as MXCSR says),
  // truncated to int32 and packed to 16 bits with signed saturation; the
  // int32 values are OR-ed into guard.
  PAGEMINT_SPAN_TARGET static __m128i ScaleEight(const float* weights, Scale weight, Guard& guard) {
    const __m128i low = _mm_cvttps_epi32(_mm_mul_ps(LoadFour(weights), weight));
    const __m128i high = _mm_cvttps_epi32(_mm_mul_ps(LoadFour(weights + 4), weight));
    guard = _mm_or_si128(guard, _mm_or_si128(low, high));
    return _mm_packs_epi32(low, high);
  }
  // Whether every value OR-ed into guard lay in 0 .. 32767.
  PAGEMINT_SPAN_TARGET static bool GuardHolds(Guard guard) {
    const __m128i outside = _mm_and_si128(guard, _mm_set1_epi32(static_cast<int>(0xFFFF8000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(outside, _mm_setzero_si128())) == 0xFFFF;
  }

  PAGEMINT_SPAN_TARGET static void ConvertBlock(unsigned char* pixels, const std::uint16_t* elements, Vector flip) {
    // e >> 7 is 0..511; the signed saturating pack limits it to 255. Two
    // unpacks with zeros move each byte to the top of a 32-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i shifted = _mm_srli_epi16(Load(elements), 7);
    const __m128i alpha = _mm_unpacklo_epi8(zero, _mm_packus_epi16(shifted, shifted));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_xor_si128(_mm_unpacklo_epi16(zero, alpha), flip));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 16), _mm_xor_si128(_mm_unpackhi_epi16(zero, alpha), flip));
  }
};

#include "shadow/kernels/fast/span_ops_simd.inc"

// Made while the file loads, so that no thread races its construction.
const CSpanOpsSimd<CLanesSse2> g_ops;

}  // namespace

const CSpanOps& GetSpanOpsSse2() { return g_ops; }
