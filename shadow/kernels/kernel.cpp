#include "shadow/kernels/kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "shadow/kernels/simd_support.h"

#if defined(__SSE2_MATH__) || defined(PAGEMINT_X87_MATH)
#include <emmintrin.h>
#endif

namespace {

// Sums at or below this are treated as empty weights. The constant is a
// float, so the threshold is 1e-6 rounded to single precision: 9.99999997e-7.
const float KERNEL_MIN_WEIGHT_SUM = 0.000001f;

// 16-bit two's complement addition that wraps, done in unsigned arithmetic
// (signed overflow is undefined) and brought back through the bytes.
inline short WrapAdd(short element, int addend) {
  const std::uint16_t sum =
      static_cast<std::uint16_t>(static_cast<std::uint16_t>(element) + static_cast<std::uint16_t>(addend));
  short result;
  std::memcpy(&result, &sum, sizeof result);
  return result;
}

// An empty overlap far outside the target can be wider than an int.
inline int ClampToInt(long long value) {
  return static_cast<int>(std::max<long long>(value, std::numeric_limits<int>::min()));
}

}  // namespace

CKernel::CKernel(CSheet<short>* target) : m_weights(), m_target(target) {}

CKernel::CKernel(const CKernel& other) : m_weights(), m_target(other.m_target) {
  m_weights.AcquireMemoryAndSetDimensions(other.m_weights.GetWidth(), other.m_weights.GetHeight());
  m_weights.CopyElements(m_weights.GetElements(), other.m_weights.GetElements(), other.m_weights.GetNumElements());
}

CKernel& CKernel::operator=(const CKernel& other) {
  if (this != &other) {
    m_weights.CopyFrom(other.m_weights);
    m_target = other.m_target;
  }
  return *this;
}

CKernel::~CKernel() {}

#if defined(PAGEMINT_X87_MATH)
// NormaliseWeights' arithmetic in SSE2, step for step, for processors and
// systems that run it: the same bits, without the x87 code's double sum
// carried through memory on every addition (-ffloat-store). External
// linkage keeps the ordinary calling convention.
PAGEMINT_SSE2_MATH double SumWeightsSse2(const float* elements, int count) {
  double sum = 0.0;
  for (int i = count - 1; i >= 0; --i) sum += elements[i];
  return sum;
}
#endif

#if defined(__SSE2_MATH__) || defined(PAGEMINT_X87_MATH)
#define PAGEMINT_SCALE_SSE2 1
#if defined(PAGEMINT_X87_MATH)
// SSE2 intrinsics only (their results do not depend on the build's
// fpmath), and no -ffloat-store, which would store and reload every vector.
#define PAGEMINT_SCALE_TARGET __attribute__((target("sse2"), optimize("no-float-store")))
#else
#define PAGEMINT_SCALE_TARGET
#endif
// ScaleToTotal's products four at a time in SSE2 registers: per element the
// scalar steps (float to double, the product, rounded to a float), each
// rounding as the scalar instruction and the x87 code at 53 bits round.
PAGEMINT_SCALE_TARGET void ScaleWeightsSse2(float* elements, int count, float factor) {
  const __m128d f = _mm_set1_pd(factor);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 v = _mm_loadu_ps(elements + i);
    const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(v), f));
    const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), f));
    _mm_storeu_ps(elements + i, _mm_movelh_ps(low, high));
  }
  for (; i < count; ++i) {
    const __m128d product = _mm_mul_sd(_mm_cvtss_sd(f, _mm_load_ss(elements + i)), f);
    _mm_store_ss(elements + i, _mm_cvtsd_ss(_mm_setzero_ps(), product));
  }
}
#endif

void CKernel::NormaliseWeights(CSheet<float>& weights, float total) const {
  float* elements = weights.GetElements();
  const int count = weights.GetNumElements();
#if defined(PAGEMINT_X87_MATH)
  if (ProcessorRunsSse2()) {
    ScaleToTotal(elements, count, SumWeightsSse2(elements, count), total);
    return;
  }
#endif
  double sum = 0.0;
  for (int i = count - 1; i >= 0; --i) sum += elements[i];
  ScaleToTotal(elements, count, sum, total);
}

void CKernel::ScaleToTotal(float* elements, int count, double sum, float total) {
  if (!(sum > KERNEL_MIN_WEIGHT_SUM)) return;
  const float factor = static_cast<float>(total / sum);
#if defined(PAGEMINT_SCALE_SSE2)
  // Always on x86-64; on the 32-bit builds where the processor and the
  // system run SSE2.
  if (ProcessorRunsSse2()) {
    ScaleWeightsSse2(elements, count, factor);
    return;
  }
#endif
  for (int i = count - 1; i >= 0; --i) elements[i] = static_cast<float>(static_cast<double>(factor) * elements[i]);
}

bool CKernel::ClipToTarget(short*& targetStart, float*& weightsStart, CIntPair& overlap, const CIntPair& placement) {
  const int kernelWidth = m_weights.GetWidth();
  const int kernelHeight = m_weights.GetHeight();
  int targetWidth = 0;
  int targetHeight = 0;
  m_target->GetDimensions(targetWidth, targetHeight);

  // In 64 bits: a placement near the int range must not wrap into the target.
  const long long x0 = std::max<long long>(placement.x, INTPAIR_ZERO.x);
  const long long y0 = std::max<long long>(placement.y, INTPAIR_ZERO.y);
  const long long x1 = std::min<long long>(static_cast<long long>(placement.x) + kernelWidth, targetWidth);
  const long long y1 = std::min<long long>(static_cast<long long>(placement.y) + kernelHeight, targetHeight);
  overlap = CIntPair(ClampToInt(x1 - x0), ClampToInt(y1 - y0));
  if (overlap.x <= 0 || overlap.y <= 0) return false;
  weightsStart = m_weights.GetElements() + (y0 - placement.y) * kernelWidth + (x0 - placement.x);
  targetStart = m_target->GetElements() + y0 * targetWidth + x0;
  return true;
}

void CKernel::Accumulate(short* targetStart, const float* weightsStart, const CIntPair& overlap, float weight) {
  const int targetWidth = m_target->GetWidth();
  const int kernelWidth = m_weights.GetWidth();
  const double w = weight;
  for (int row = 0; row < overlap.y; ++row) {
    short* target = targetStart + static_cast<long long>(row) * targetWidth;
    const float* weights = weightsStart + static_cast<long long>(row) * kernelWidth;
    for (int i = 0; i < overlap.x; ++i) target[i] = WrapAdd(target[i], static_cast<int>(w * weights[i]));
  }
}
