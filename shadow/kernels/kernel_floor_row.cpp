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
  // In 64 bits: near the ends of the int range the rounded float position
  // can lie just outside 32 bits while the placement itself fits.
  const long long placedX = static_cast<long long>(rounded.x) - m_shadowPosition.x - centre.x;
  const long long placedY = static_cast<long long>(rounded.y) - m_shadowPosition.y - centre.y;
  if (m_weights.GetWidth() > 0 && m_weights.GetHeight() > 0) {
    const char* const outOfRange = "CKernelFloor::PlaceRow()\n\nPlacement out of range\n";
    m_placement = CIntPair(ShadowCoordinate(placedX, outOfRange), ShadowCoordinate(placedY, outOfRange));
  } else {
    // A row without weights deposits nothing wherever it is placed.
    m_placement = CIntPair(ClampedShadowCoordinate(placedX), ClampedShadowCoordinate(placedY));
  }
}

void CKernelFloor::BuildRowKernel(CIntPair& centre, const CFloatPair& size, const CFloatPair& subPixel) {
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
  centre = CIntPair(m_weights.GetWidth() / 2, m_weights.GetHeight() / 2);
}

namespace {

#if defined(__SSE2_MATH__) || defined(PAGEMINT_X87_MATH)
#define PAGEMINT_CONE_PAIRS 1
#if defined(PAGEMINT_X87_MATH)
// SSE2 instructions for this function alone; all its arithmetic is in the
// intrinsics, whose results do not depend on the build's fpmath.
#define PAGEMINT_CONE_PAIRS_TARGET __attribute__((target("sse2")))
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
  __m128d sums = zero;
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128d column = _mm_set_pd(i + 1 - cx, i - cx);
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

// Whether FillConePairsSse2 runs here.
bool ConePairsRun() {
#if defined(__SSE2_MATH__)
  return true;
#elif defined(PAGEMINT_X87_MATH)
  return ProcessorRunsSse2();
#else
  return false;
#endif
}

// The kernel's own cone, 1 - r limited to 0, worked out in line.
struct OwnCone {
  static constexpr bool OWN = true;
  float Of(float r) const {
    const double cone = 1.0 - r;
    return cone > 0.0 ? static_cast<float>(cone) : 0.0f;
  }
};

// The profile of a class that changes it, through its virtual table.
struct VirtualProfile {
  static constexpr bool OWN = false;
  const CKernelFloor& kernel;
  float Of(float r) const { return kernel.Profile(r); }
};

// The slanted elliptical cone, cell by cell: r is 1 on the ellipse with
// half-axes size.x / 2 across and size.y / 2 down, centred on the exact
// shadow position, its upper half leaning with the shadow; each cell gets
// profile.Of(r). With pairs (the own cone only), FillConePairsSse2 does each
// row's cells two at a time and this loop the last one of an odd row.
// Returns the sum of the cells of the own cone (exact: see
// FillNormalisedCone), else 0.
template <typename Profile>
double FillConeCells(float* elements, int kernelWidth, int kernelHeight, float tanAngle, const CFloatPair& size,
                     const CFloatPair& subPixel, const Profile& profile, bool pairs) {
  const int cx = kernelWidth / 2;
  const int cy = kernelHeight / 2;
  const double subPixelX = subPixel.x;
  const double subPixelY = subPixel.y;
  const float inverse = static_cast<float>(1.0 / (0.5 * size.x));
  const float heightPerWidth = static_cast<float>(static_cast<double>(size.y) / size.x);
  const float widthPerHeight = static_cast<float>(static_cast<double>(size.x) / size.y);
  double sum = 0.0;
  for (int j = 0; j < kernelHeight; ++j) {
    const double yy = (j - cy) - subPixelY;
    const float vv = static_cast<float>(yy * yy * widthPerHeight * widthPerHeight);
    const float shear = static_cast<float>(yy * heightPerWidth * tanAngle);
    float* row = elements + static_cast<long long>(j) * kernelWidth;
    int i = 0;
#if defined(PAGEMINT_CONE_PAIRS)
    if (pairs && Profile::OWN) i = FillConePairsSse2(row, kernelWidth, cx, subPixelX, shear, vv, inverse, sum);
#else
    (void)pairs;
#endif
    for (; i < kernelWidth; ++i) {
      const double u = (i - cx) - subPixelX + shear;
      row[i] = profile.Of(static_cast<float>(IeeeSqrt(u * u + vv) * inverse));
      if (Profile::OWN) sum += row[i];
    }
  }
  return sum;
}

// The cone of FillConeCells with the profile of profile, or with profile
// null the own cone and its sum.
double FillCone(CSheet<float>& weights, float tanAngle, const CFloatPair& size, const CFloatPair& subPixel,
                const CKernelFloor* profile) {
  float* elements = weights.GetElements();
  const int width = weights.GetWidth();
  const int height = weights.GetHeight();
  if (profile != nullptr)
    return FillConeCells(elements, width, height, tanAngle, size, subPixel, VirtualProfile{*profile}, false);
  return FillConeCells(elements, width, height, tanAngle, size, subPixel, OwnCone(), ConePairsRun());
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
