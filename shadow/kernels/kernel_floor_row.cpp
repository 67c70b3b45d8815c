// The floor kernel's per-row work: where a row's shadow lands, and the
// slanted elliptical cone that blurs it.
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "shadow/kernels/ieee_sqrt.h"
#include "shadow/kernels/kernel_floor.h"
#include "shadow/kernels/shadow_coordinate.h"
#include "shadow/kernels/simd_support.h"

#if defined(__SSE2_MATH__) || defined(PAGEMINT_X87_MATH)
#include <emmintrin.h>
#endif


void CKernelFloor::PlaceRow() {
  // The height of the row's centre above the floor line, and of its shadow.
  const double floorLine = m_floorY - 0.5;
  const float height = static_cast<float>(floorLine - m_rowPosition.y);
  const float shadowHeight = static_cast<float>(static_cast<double>(height) * m_scale);

  // The exact and the rounded shadow position of the row's first pixel.
  const CFloatPair exact(static_cast<float>(m_rowPosition.x + static_cast<double>(m_tanAngle) * shadowHeight),
                         static_cast<float>(floorLine - shadowHeight));
  const CFloatPair rounded(static_cast<float>(std::floor(exact.x + 0.5)),
                           static_cast<float>(std::floor(exact.y + 0.5)));

  CIntPair centre = INTPAIR_ZERO;
  if (shadowHeight > 0.0f) {
    const double width = static_cast<double>(height) / m_heightAboveFloor * m_blur + FLOOR_BASE_WIDTH;
    const CFloatPair size(static_cast<float>(width), static_cast<float>(width * m_scale));
    BuildRowKernel(centre, size, exact - rounded);
  } else {
    // At or below the floor line: the row deposits nothing.
    m_weights.SetDimensions(0, 0);
    m_rowKernelKey.known = false;
  }
  // Without a store the row reads the kernel's own weights, whatever a
  // derived class's BuildRowKernel left in them.
  if (m_rowKernelStore == nullptr || !(shadowHeight > 0.0f)) ReadOwnWeights();
  // In 64 bits: near the ends of the int range the rounded float position
  // can lie just outside 32 bits while the placement itself fits.
  const long long placedX = static_cast<long long>(rounded.x) - m_shadowPosition.x - centre.x;
  const long long placedY = static_cast<long long>(rounded.y) - m_shadowPosition.y - centre.y;
  if (m_rowWeights.width > 0 && m_rowWeights.height > 0) {
    const char* const outOfRange = "CKernelFloor::PlaceRow()\n\nPlacement out of range\n";
    m_placement = CIntPair(ShadowCoordinate(placedX, outOfRange), ShadowCoordinate(placedY, outOfRange));
  } else {
    // A row without weights deposits nothing wherever it is placed.
    m_placement = CIntPair(ClampedShadowCoordinate(placedX), ClampedShadowCoordinate(placedY));
  }
}

void CKernelFloor::BuildRowKernel(CIntPair& centre, const CFloatPair& size, const CFloatPair& subPixel) {
  // A kept kernel of this scan row, built from the same inputs in an
  // earlier scan, is read where it is kept.
  if (m_rowKernelStore != nullptr && m_rowKernelStore->Find(m_scanRow, size, subPixel, m_rowWeights)) {
    centre = CIntPair(m_rowWeights.width / 2, m_rowWeights.height / 2);
    return;
  }
  const RowKernelKey key = MakeRowKernelKey(size, subPixel);
  if (!SameRowKernel(key, m_rowKernelKey)) {
    // The current kernel becomes the previous one; the previous one, unless
    // it is the kernel asked for, is rebuilt in place.
    m_weights.Swap(m_previousWeights);
    const RowKernelKey current = m_rowKernelKey;
    m_rowKernelKey = m_previousRowKernelKey;
    m_previousRowKernelKey = current;
    if (!SameRowKernel(key, m_rowKernelKey)) {
      FillRowKernel(size, subPixel);
      m_rowKernelKey = key;
    }
  }
  ReadOwnWeights();
  if (m_rowKernelStore != nullptr) m_rowKernelStore->Keep(m_scanRow, size, subPixel, m_rowWeights);
  centre = CIntPair(m_weights.GetWidth() / 2, m_weights.GetHeight() / 2);
}

namespace {

#if defined(__SSE2_MATH__) || defined(PAGEMINT_X87_MATH)
#define PAGEMINT_CONE_PAIRS 1
#if defined(PAGEMINT_X87_MATH)
// SSE2 instructions for this function alone; all its arithmetic is in the
// intrinsics, whose results do not depend on the build's fpmath. Without
// -ffloat-store, which would store and reload every vector.
#define PAGEMINT_CONE_PAIRS_TARGET __attribute__((target("sse2"), optimize("no-float-store")))
#else
#define PAGEMINT_CONE_PAIRS_TARGET
#endif

// Cells 0 .. count - 1 of a row of the own cone, two at a time while two
// are left: FillConeCells' steps for each cell in the two lanes of SSE2
// registers, each rounding as the scalar step rounds (sqrtpd, mulpd,
// cvtpd2ps and cvtps2pd are the scalar instructions per lane, and those
// give the x87 code's bits at 53 bits). Adds the cells to sum and returns
// how many it did (count rounded down to even); FillConeCells does the
// rest.
PAGEMINT_CONE_PAIRS_TARGET int FillConePairsSse2(float* row, int count, int cx, double subPixelX, float shear,
                                                 float vv, float inverse, double& sum) {
  const __m128d subPixel = _mm_set1_pd(subPixelX);
  const __m128d slant = _mm_set1_pd(shear);
  const __m128d across = _mm_set1_pd(vv);
  const __m128d scale = _mm_set1_pd(inverse);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d zero = _mm_setzero_pd();
  // The columns i - cx and i + 1 - cx as doubles, stepped by 2 (exact):
  // converted in the vector unit, not by the 32-bit build's x87 code.
  const __m128d step = _mm_set1_pd(2.0);
  __m128d column = _mm_cvtepi32_pd(_mm_set_epi32(0, 0, 1 - cx, -cx));
  __m128d sums = zero;
  int i = 0;
  for (; i + 2 <= count; i += 2, column = _mm_add_pd(column, step)) {
    const __m128d u = _mm_add_pd(_mm_sub_pd(column, subPixel), slant);
    const __m128 r = _mm_cvtpd_ps(_mm_mul_pd(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(u, u), across)), scale));
    const __m128d cone = _mm_sub_pd(one, _mm_cvtps_pd(r));
    // maxpd gives its second operand, 0, for a cone of 0 or below or NaN,
    // where the scalar step gives 0 too.
    const __m128 cells = _mm_cvtpd_ps(_mm_max_pd(cone, zero));
    _mm_storel_pi(reinterpret_cast<__m64*>(row + i), cells);
    sums = _mm_add_pd(sums, _mm_cvtps_pd(cells));
  }
  sum += _mm_cvtsd_f64(_mm_add_sd(sums, _mm_unpackhi_pd(sums, sums)));
  return i;
}
#endif

}  // namespace

// The cone in the build's own arithmetic: x87 code on the 32-bit builds,
// SSE2 on x86-64, where the cells go two at a time.
namespace ConeOfBuild {
inline double ConeRoot(double value) { return IeeeSqrt(value); }
#if defined(__SSE2_MATH__)
constexpr bool CONE_PAIRS = true;
#else
constexpr bool CONE_PAIRS = false;
#endif
#include "shadow/kernels/kernel_floor_cone.inc"
}  // namespace ConeOfBuild

#if defined(PAGEMINT_X87_MATH)
// The same cone in SSE2 arithmetic, for processors and systems that run it:
// the same bits in a fraction of the x87 code's time, which every double it
// keeps costs a store and a load (-ffloat-store). Every function here has
// Sse in its qualified name.
#pragma GCC push_options
#pragma GCC target("sse2,fpmath=sse")
#pragma GCC optimize("no-float-store")
namespace ConeSse2 {
// sqrtsd, correctly rounded as fsqrt at 53 bits.
inline double ConeRoot(double value) { return std::sqrt(value); }
constexpr bool CONE_PAIRS = true;
#include "shadow/kernels/kernel_floor_cone.inc"
}  // namespace ConeSse2
#pragma GCC pop_options
#endif

namespace {

double FillCone(CSheet<float>& weights, float tanAngle, const CFloatPair& size, const CFloatPair& subPixel,
                const CKernelFloor* profile) {
#if defined(PAGEMINT_X87_MATH)
  if (ProcessorRunsSse2())
    return ConeSse2::FillCone(weights.GetElements(), weights.GetWidth(), weights.GetHeight(), tanAngle, size,
                              subPixel, profile);
#endif
  return ConeOfBuild::FillCone(weights.GetElements(), weights.GetWidth(), weights.GetHeight(), tanAngle, size,
                               subPixel, profile);
}

}  // namespace

void CKernelFloor::FillRowKernel(const CFloatPair& size, const CFloatPair& subPixel) {
  // Enough columns and rows either side of the centre to hold the ellipse
  // moved by the sub-pixel remainder.
  const CFloatPair remainder = subPixel.Abs();
  const int halfWidth = static_cast<int>(std::ceil(remainder.x + 0.5 * size.x - 0.5));
  const int halfHeight = static_cast<int>(std::ceil(remainder.y + 0.5 * size.y - 0.5));
  m_weights.SetDimensions(2 * halfWidth + 1, 2 * halfHeight + 1);
  // Scale object rows fall into one shadow row, so each row's weights add
  // up to the scale and full coverage still reaches about 32767 x opacity.
  if (typeid(*this) == typeid(CKernelFloor) && size.x > 0.0f && size.y > 0.0f) {
    FillNormalisedCone(size, subPixel);
    return;
  }
  // A class that changes the cone or its normalisation is asked through
  // its virtual table.
  FillEllipse(m_weights, m_tanAngle, size, subPixel);
  NormaliseWeights(m_weights, m_scale);
}

void CKernelFloor::FillNormalisedCone(const CFloatPair& size, const CFloatPair& subPixel) {
  // Every cell of the own cone is a multiple of 2^-24 between 0 and 1: 1 - r
  // for a float r is exact in double precision, and where it is rounded to
  // a float it lies in [0.5, 1), whose floats are such multiples. A sum of
  // fewer than 2^29 of them is a multiple of 2^-24 below 2^29, which a
  // double holds exactly, so every order of adding them gives the sum that
  // NormaliseWeights would: the sum comes with the cells, in one pass.
  const double sum = FillCone(m_weights, m_tanAngle, size, subPixel, nullptr);
  ScaleToTotal(m_weights.GetElements(), m_weights.GetNumElements(), sum, m_scale);
}

void CKernelFloor::FillEllipse(CSheet<float>& weights, float tanAngle, const CFloatPair& size,
                               const CFloatPair& subPixel) const {
  if (!(size.x > 0.0f && size.y > 0.0f)) return;
  FillCone(weights, tanAngle, size, subPixel, this);
}

CKernelFloor::RowKernelKey CKernelFloor::MakeRowKernelKey(const CFloatPair& size, const CFloatPair& subPixel) {
  RowKernelKey key;
  key.values[0] = size.x;
  key.values[1] = size.y;
  key.values[2] = subPixel.x;
  key.values[3] = subPixel.y;
  key.known = true;
  return key;
}

bool CKernelFloor::SameRowKernel(const RowKernelKey& a, const RowKernelKey& b) {
  // Bit for bit: 0 and -0 or two NaNs are not taken for one another.
  return a.known && b.known && std::memcmp(a.values, b.values, sizeof a.values) == 0;
}

// FillConeCells works the same cone out in line.
float CKernelFloor::Profile(float r) const {
  const double cone = 1.0 - r;
  return cone > 0.0 ? static_cast<float>(cone) : 0.0f;
}
