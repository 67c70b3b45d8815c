// The square root of the SSE2 instruction, correctly rounded, on both
// builds. The 32-bit C library may take the root on the x87 unit and round
// it twice, and unoptimised code calls the library rather than inlining it.
#pragma once
#include <emmintrin.h>

inline double IeeeSqrt(double value) {
  const __m128d v = _mm_set_sd(value);
  return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
}
