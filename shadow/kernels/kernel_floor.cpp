// Construction, copying and the scan protocol of the floor kernel.
#include "shadow/kernels/kernel_floor.h"

#include <climits>
#include <new>

#include "shadow/kernels/portable_tan.h"
#include "shadow/kernels/shadow_coordinate.h"
#include "shadow/raster/component_error.h"

namespace {

// Degrees to radians as the single-precision product of single-precision pi
// (3.1415927) and 1/180 (0.0055555557): 0.017453294.
const float FLOOR_DEGREE = 3.1415927f * (1.0f / 180.0f);

}  // namespace

CKernelFloor::CKernelFloor(float opacity, int blur, int angle, float scale, CSheet<short>* target,
                           const CAlphaChannel& object, float baseline)
    : CKernel(target),
      m_shadowPosition(INTPAIR_ZERO),
      m_rowPosition(INTPAIR_ZERO),
      m_placement(INTPAIR_ZERO),
      m_opacity(opacity),
      m_blur(blur),
      m_angle(angle),
      m_scale(scale),
      m_baseline(baseline),
      m_floorY(0),
      m_heightAboveFloor(0),
      m_tanAngle(0.0f),
      m_rowKernelKey(),
      m_previousRowKernelKey(),
      m_rowKernelStore(nullptr),
      m_scanRow(0),
      m_rowWeights() {
  ReadOwnWeights();
  ComputeFloorLine(m_floorY, m_heightAboveFloor, object, baseline);
  m_tanAngle = static_cast<float>(PortableTan(static_cast<double>(angle) * FLOOR_DEGREE));
}

CKernelFloor::CKernelFloor(const CKernelFloor& other)
    : CKernel(other),
      m_rowKernelKey(),
      m_previousRowKernelKey(),
      m_rowKernelStore(nullptr),
      m_scanRow(0),
      m_rowWeights() {
  CopyParameters(other);
}

CKernelFloor& CKernelFloor::operator=(const CKernelFloor& other) {
  if (this != &other) {
    CKernel::operator=(other);
    CopyParameters(other);
  }
  return *this;
}

CKernelFloor::~CKernelFloor() {}

void CKernelFloor::Begin(const CIntPair& shadowPosition, const CIntPair& objectPosition) {
  m_shadowPosition = shadowPosition;
  m_rowPosition = objectPosition;
  m_scanRow = 0;
  if (m_rowKernelStore != nullptr) m_rowKernelStore->BeginScan(m_tanAngle, m_scale);
  PlaceRow();
}

// Every pixel of a row uses the row's weights, moved one pixel on.
void CKernelFloor::NextPixel() { m_placement.x = ScanStep(m_placement.x); }

void CKernelFloor::NextRow() {
  // An object may reach below INT_MAX; its rows there lie below the floor
  // line (which is at most INT_MAX) and deposit nothing.
  m_rowPosition.y = ScanStep(m_rowPosition.y);
  // One past the last row at most: rows are counted in an int.
  if (m_scanRow < INT_MAX) ++m_scanRow;
  PlaceRow();
}

void CKernelFloor::AddCoverage(unsigned short coverage) {
  if (coverage == 0) return;
  const float weight = static_cast<float>(static_cast<double>(coverage) * m_opacity);
  short* targetStart = nullptr;
  float* weightsStart = nullptr;
  CIntPair overlap;
  if (!ClipAtPlacement(targetStart, weightsStart, overlap)) return;
  Accumulate(targetStart, weightsStart, overlap, weight);
}

CKernel* CKernelFloor::Clone() const {
  // A failing copy of the weights frees the nothrow allocation and passes
  // its own error on.
  CKernelFloor* copy = new (std::nothrow) CKernelFloor(*this);
  if (copy == nullptr) throw CComponentError("CKernelFloor::Clone()\n\nCall to 'new' failed\n");
  return copy;
}

void CKernelFloor::CopyParameters(const CKernelFloor& other) {
  m_shadowPosition = other.m_shadowPosition;
  m_rowPosition = other.m_rowPosition;
  m_placement = other.m_placement;
  m_opacity = other.m_opacity;
  m_blur = other.m_blur;
  m_angle = other.m_angle;
  m_scale = other.m_scale;
  m_baseline = other.m_baseline;
  m_floorY = other.m_floorY;
  m_heightAboveFloor = other.m_heightAboveFloor;
  m_tanAngle = other.m_tanAngle;
  // The copied weights are the other kernel's current row's; the next row
  // builds its own.
  m_rowKernelKey.known = false;
  m_previousRowKernelKey.known = false;
  m_scanRow = other.m_scanRow;
  ReadOwnWeights();
}

void CKernelFloor::ReadOwnWeights() {
  m_rowWeights.elements = m_weights.GetElements();
  m_rowWeights.width = m_weights.GetWidth();
  m_rowWeights.height = m_weights.GetHeight();
}

bool CKernelFloor::ClipAtPlacement(short*& targetStart, float*& weightsStart, CIntPair& overlap) {
  return ClipToTarget(targetStart, weightsStart, overlap, m_placement);
}
