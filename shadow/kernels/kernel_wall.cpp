#include "shadow/kernels/kernel_wall.h"

#include <algorithm>
#include <new>

#include "shadow/kernels/ieee_sqrt.h"
#include "shadow/kernels/shadow_coordinate.h"
#include "shadow/raster/component_error.h"

// The typed null pointer selects the protected constructor, which then builds the disc from blur.
CKernelWall::CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target)
    : CKernelWall(opacity, blur, offset, target, static_cast<const CSheet<float>*>(nullptr)) {}

// The address of a reference is never null, so the disc is taken as given and blur is merely
// stored; nothing here checks that the two agree.
CKernelWall::CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target,
                         const CSheet<float>& disc)
    : CKernelWall(opacity, blur, offset, target, &disc) {}

CKernelWall::CKernelWall(float opacity, int blur, const CIntPair& offset, CSheet<short>* target,
                         const CSheet<float>* disc)
    : CKernel(target),
      m_placement(INTPAIR_ZERO),
      m_rowStartX(0),
      m_opacity(opacity),
      m_blur(blur),
      m_offset(offset) {
  // BuildKernel is virtual, but during construction the call reaches this class's version, not an
  // override in a derived class.
  if (disc != nullptr)
    m_weights = *disc;
  else
    BuildKernel(m_weights, blur);
}

// The scalar members have no value until CopyParameters assigns them, so a field added to the
// class must be added there too.
CKernelWall::CKernelWall(const CKernelWall& other) : CKernel(other) { CopyParameters(other); }

CKernelWall& CKernelWall::operator=(const CKernelWall& other) {
  if (this != &other) {
    CKernel::operator=(other);
    CopyParameters(other);
  }
  return *this;
}

CKernelWall::~CKernelWall() {}

void CKernelWall::GetShadowRect(CIntPair& shadowWidHei, CIntPair& shadowPosition,
                                const CAlphaChannel& object) const {
  const CIntPair widHei = object.GetDimensions();
  const CIntPair position = object.GetPosition();
  const int kernelWidth = m_weights.GetWidth();
  const int kernelHeight = m_weights.GetHeight();
  const long long width = 0LL + widHei.x + kernelWidth - 1;
  const long long height = 0LL + widHei.y + kernelHeight - 1;
  const long long left = 0LL + position.x + m_offset.x - (kernelWidth - 1) / 2;
  const long long top = 0LL + position.y + m_offset.y - (kernelHeight - 1) / 2;
  // The rectangle's size, position and far edges must all be ints: an
  // object near the right or bottom end of the range can have a shadow
  // whose far edge lies beyond it, which no client coordinate can reach.
  const char* const tooLarge = "CKernelWall::GetShadowRect()\n\nShadow rectangle out of range\n";
  ShadowCoordinate(left + width, tooLarge);
  ShadowCoordinate(top + height, tooLarge);
  shadowWidHei = CIntPair(ShadowCoordinate(width, tooLarge), ShadowCoordinate(height, tooLarge));
  shadowPosition = CIntPair(ShadowCoordinate(left, tooLarge), ShadowCoordinate(top, tooLarge));
}

void CKernelWall::FitObject(CIntPair& objectWidHei, CIntPair& objectOffset, const CIntPair& areaWidHei) const {
  const CIntPair half(m_weights.GetWidth() / 2, m_weights.GetHeight() / 2);
  const CIntPair even = half * 2;
  // The part of the offset that reaches beyond the blur margin.
  const CIntPair reach = m_offset.Abs() - half;
  // An offset inside the margin costs no room: with n = 7 the margin is 3, so an offset of 2 adds
  // 0 and one of 10 adds 7.
  const CIntPair excess(std::max(reach.x, INTPAIR_ZERO.x), std::max(reach.y, INTPAIR_ZERO.y));

  // Worked out in 64 bits: an area near the ends of the int range (a
  // negative one included) has no fit whose offset fits 32 bits, and the fit
  // then fails instead of wrapping.
  const char* const outOfRange = "CKernelWall::FitObject()\n\nArea too large or too small\n";
  // Area 100, n = 7 and offset 10 leave 100 - 6 - 7 = 87.
  const long long sizeX = 0LL + areaWidHei.x - even.x - excess.x;
  const long long sizeY = 0LL + areaWidHei.y - even.y - excess.y;
  const CIntPair widHei(ShadowCoordinate(std::max<long long>(sizeX, INTPAIR_UNIT.x), outOfRange),
                        ShadowCoordinate(std::max<long long>(sizeY, INTPAIR_UNIT.y), outOfRange));
  // The shadow starts at object + offset - half, so this object position puts its edge at 0. A
  // negative value means the object itself reaches furthest, and it is raised to 0 below.
  const CIntPair shift = half - m_offset;
  const long long roomX = 0LL + areaWidHei.x - widHei.x;
  const long long roomY = 0LL + areaWidHei.y - widHei.y;
  objectWidHei = widHei;
  objectOffset = CIntPair(ShadowCoordinate(std::min<long long>(std::max(shift.x, INTPAIR_ZERO.x), roomX), outOfRange),
                          ShadowCoordinate(std::min<long long>(std::max(shift.y, INTPAIR_ZERO.y), roomY), outOfRange));
}

void CKernelWall::Begin(const CIntPair& shadowPosition, const CIntPair& objectPosition) {
  const CIntPair half(m_weights.GetWidth() / 2, m_weights.GetHeight() / 2);
  // In 64 bits: positions at opposite ends of the int range are further
  // apart than 32 bits can say; such a placement is refused.
  const char* const outOfRange = "CKernelWall::Begin()\n\nPlacement out of range\n";
  m_placement =
      CIntPair(ShadowCoordinate(0LL + objectPosition.x - shadowPosition.x + m_offset.x - half.x, outOfRange),
               ShadowCoordinate(0LL + objectPosition.y - shadowPosition.y + m_offset.y - half.y, outOfRange));
  // Kept because NextPixel overwrites m_placement.x, and NextRow has to return to this column.
  m_rowStartX = m_placement.x;
}

void CKernelWall::NextPixel() { m_placement.x = ScanStep(m_placement.x); }

void CKernelWall::NextRow() {
  m_placement.y = ScanStep(m_placement.y);
  m_placement.x = m_rowStartX;
}

void CKernelWall::AddCoverage(unsigned short coverage) {
  if (coverage == 0) return;
  // A 16-bit coverage times a float is exact in double, so the weight is rounded just once, on the
  // way to float.
  const float weight = static_cast<float>(static_cast<double>(coverage) * m_opacity);
  short* targetStart = nullptr;
  float* weightsStart = nullptr;
  CIntPair overlap;
  if (!ClipAtPlacement(targetStart, weightsStart, overlap)) return;
  Accumulate(targetStart, weightsStart, overlap, weight);
}

// The caller owns the result. Placement and row start are copied as well, so a clone taken in the
// middle of a row can finish the scan.
CKernel* CKernelWall::Clone() const {
  // A failing copy of the weights frees the nothrow allocation and passes
  // its own error on.
  CKernelWall* copy = new (std::nothrow) CKernelWall(*this);
  if (copy == nullptr) throw CComponentError("CKernelWall::Clone()\n\nCall to 'new' failed\n");
  return copy;
}

void CKernelWall::CopyParameters(const CKernelWall& other) {
  m_placement = other.m_placement;
  m_rowStartX = other.m_rowStartX;
  m_opacity = other.m_opacity;
  m_blur = other.m_blur;
  m_offset = other.m_offset;
}

void CKernelWall::BuildKernel(CSheet<float>& weights, int blur) {
  // 4 and 5 both give 5, and 0 gives 1: a single weight that moves the silhouette without blurring
  // it.
  const int n = blur | 1;
  weights.SetDimensions(n, n);
  FillDisc(weights.GetElements(), weights.GetWidth());
  NormaliseWeights(weights, 1.0f);
}

void CKernelWall::FillDisc(float* elements, int n) {
  const float radius = static_cast<float>(0.5 * n);
  const float inverse = static_cast<float>(1.0 / radius);
  for (int j = 0; j < n; ++j) {
    const double dy = (j + 0.5) - radius;
    for (int i = 0; i < n; ++i) {
      const double dx = (i + 0.5) - radius;
      // For n = 5 the corner centre lies sqrt(8) = 2.83 from the middle, beyond 2.5, and gets 0;
      // its neighbour at sqrt(5) = 2.24 gets 1. That leaves 21 cells, which normalising turns into
      // 1/21 each.
      elements[j * n + i] = (IeeeSqrt(dx * dx + dy * dy) * inverse < 1.0) ? 1.0f : 0.0f;
    }
  }
}

bool CKernelWall::ClipAtPlacement(short*& targetStart, float*& weightsStart, CIntPair& overlap) {
  return ClipToTarget(targetStart, weightsStart, overlap, m_placement);
}
