#include "shadow/kernels/fast/floor_scan.h"

#include <algorithm>
#include <cstddef>

#include "shadow/kernels/fast/span_ops_scalar.h"

namespace {

// Spare room in the scratch row: a later row's kernel can be a column or
// two wider than the first one (its sub-pixel remainder), and the scratch
// is sized once, not per row.
const int FLOOR_SCRATCH_SPARE = 8;

}  // namespace

CFloorScan::CFloorScan(const CSpanOps& ops)
    : m_ops(ops), m_pixelDeposits(), m_pixelWeights(), m_heldFirst(0), m_heldEnd(0), m_clearNewRows(false) {}

CFloorScan::~CFloorScan() {}

namespace {

// Attaches a store to the kernel for one scan, and detaches it again also
// when the scan fails, so that the kernel never reads it afterwards.
class CAttachedRowKernels {
 public:
  CAttachedRowKernels(CKernelFloor& kernel, CRowKernelStore* store) : m_kernel(kernel) {
    m_kernel.AttachRowKernelStore(store);
  }
  ~CAttachedRowKernels() { m_kernel.AttachRowKernelStore(nullptr); }
  CAttachedRowKernels(const CAttachedRowKernels&) = delete;
  CAttachedRowKernels& operator=(const CAttachedRowKernels&) = delete;

 private:
  CKernelFloor& m_kernel;
};

}  // namespace

bool CFloorScan::Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                      CRowKernelStore* keptRowKernels) {
  m_clearNewRows = false;
  Deposit(shadowPosition, object, kernel, keptRowKernels);
  // The rows held as differences back as values.
  CSheet<short>& target = *kernel.GetTarget();
  for (int y = m_heldFirst; y < m_heldEnd; ++y) m_ops.PrefixSum(TargetRow(target, y), target.GetWidth(), 0);
  return true;
}

bool CFloorScan::ScanToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                            CRowKernelStore* keptRowKernels, CShadowRows& rows) {
  CSheet<short>* target = kernel.GetTarget();
  if (target == nullptr || target->GetWidth() != rows.GetWidth() || target->GetHeight() != rows.GetHeight())
    return false;
  m_clearNewRows = true;
  Deposit(shadowPosition, object, kernel, keptRowKernels);
  // Each row summed back (or cleared, if the scan never reached it) and
  // handed over while it is in the cache.
  const int width = target->GetWidth();
  for (int y = 0; y < target->GetHeight(); ++y) {
    std::uint16_t* row = TargetRow(*target, y);
    if (y >= m_heldFirst && y < m_heldEnd)
      m_ops.PrefixSum(row, width, 0);
    else
      std::fill(row, row + width, static_cast<std::uint16_t>(0));
    rows.TakeRow(y, reinterpret_cast<const short*>(row));
  }
  return true;
}

void CFloorScan::Deposit(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelFloor& kernel,
                         CRowKernelStore* keptRowKernels) {
  const CObjectRows rows(object);
  BuildPixelWeights(rows, kernel.GetOpacity());
  CSheet<short>& target = *kernel.GetTarget();
  const int height = rows.GetHeight();

  const CAttachedRowKernels attached(kernel, keptRowKernels);
  kernel.Begin(shadowPosition, object.GetPosition());
  // The top row has the widest kernel but for a column of remainder.
  m_amounts.reserve(static_cast<std::size_t>(kernel.GetRowWeights().width) + FLOOR_SCRATCH_SPARE);
  m_heldFirst = m_heldEnd = 0;
  for (int y = 0; y < height; ++y) {
    // Read per row: a kept row's weights lie in the store, a built one's in
    // the kernel.
    const CRowWeights& weights = kernel.GetRowWeights();
    if (weights.width > 0 && weights.height > 0)
      DepositRow(target, weights, kernel.GetPlacement(), rows.GetRow(y), rows.GetWidth(), rows.GetMask());
    kernel.NextRow();
  }
}

void CFloorScan::BuildPixelWeights(const CObjectRows& rows, float opacity) {
  for (int a = 0; a < 256; ++a) {
    const unsigned short coverage = rows.GetCoverage(static_cast<unsigned char>(a));
    // AddCoverage's weight; coverage 0 deposits nothing at all.
    m_pixelDeposits[a] = coverage != 0;
    m_pixelWeights[a] = static_cast<float>(static_cast<double>(coverage) * opacity);
  }
}

void CFloorScan::DepositRow(CSheet<short>& target, const CRowWeights& weights, const CIntPair& placement,
                            const unsigned char* alpha, int width, unsigned char mask) {
  const int targetWidth = target.GetWidth();
  const int targetHeight = target.GetHeight();
  const int kernelWidth = weights.width;
  const int kernelHeight = weights.height;
  // Weight rows that land on the target.
  const int jFirst = static_cast<int>(std::max<long long>(0, -static_cast<long long>(placement.y)));
  const int jEnd =
      static_cast<int>(std::min<long long>(kernelHeight, static_cast<long long>(targetHeight) - placement.y));
  // A target without columns takes nothing (and has no column 0 for the
  // differences left of it).
  if (jFirst >= jEnd || targetWidth <= 0) return;
  if (m_amounts.size() < static_cast<std::size_t>(kernelWidth)) m_amounts.resize(static_cast<std::size_t>(kernelWidth));
  HoldAsDifferences(target, placement.y + jFirst, placement.y + jEnd);
  std::uint16_t* elements = reinterpret_cast<std::uint16_t*>(target.GetElements());
  const float* weightElements = weights.elements;

  const unsigned char* pixels = alpha - SPAN_ALPHA_BYTE;
  int x = m_ops.FindFirstCovered(pixels, width, mask);
  while (x < width) {
    // A run of equal alpha bytes: one weight, so one table of amounts.
    const unsigned char a = alpha[static_cast<std::ptrdiff_t>(x) * OBJECT_PIXEL_STEP];
    const int end = x + m_ops.FindRunEnd(pixels + static_cast<std::ptrdiff_t>(x) * OBJECT_PIXEL_STEP, width - x);
    const long long left = static_cast<long long>(placement.x) + x;  // target column of the run's first copy
    const int length = end - x;
    // A run whose differences all lie left of column 0 adds its amounts
    // there and takes them off again.
    const bool onTarget = left < targetWidth && left + length + kernelWidth > 0;
    // Whether every difference the run makes, up to column
    // left + length + kernelWidth - 1, lies on the target's columns, so that
    // it goes over all its weight rows in one span operation, unclipped.
    const bool inside = left >= 0 && left + length + kernelWidth <= targetWidth;
    if (m_pixelDeposits[a] && onTarget && inside) {
      std::uint16_t* first =
          elements + static_cast<std::size_t>(placement.y + jFirst) * static_cast<std::size_t>(targetWidth) + left;
      m_ops.AddRunDifferences(first, targetWidth, weightElements + static_cast<std::ptrdiff_t>(jFirst) * kernelWidth,
                              kernelWidth, jEnd - jFirst, m_pixelWeights[a], kernelWidth, length);
    } else if (m_pixelDeposits[a] && onTarget) {
      for (int j = jFirst; j < jEnd; ++j) {
        std::uint16_t* row =
            elements + static_cast<std::size_t>(placement.y + j) * static_cast<std::size_t>(targetWidth);
        DepositRun(row, targetWidth, weightElements + static_cast<std::ptrdiff_t>(j) * kernelWidth, kernelWidth, left,
                   length, m_pixelWeights[a]);
      }
    }
    x = end;
    // Transparent stretches are passed over without a look at each pixel.
    if (x < width && !m_pixelDeposits[alpha[static_cast<std::ptrdiff_t>(x) * OBJECT_PIXEL_STEP]])
      x += m_ops.FindFirstCovered(pixels + static_cast<std::ptrdiff_t>(x) * OBJECT_PIXEL_STEP, width - x, mask);
  }
}

void CFloorScan::DepositRun(std::uint16_t* targetRow, int targetWidth, const float* weightRow, int kernelWidth,
                            long long x, int length, float weight) {
  std::uint16_t* amounts = m_amounts.data();
  m_ops.ScaleWeights(amounts, weightRow, weight, kernelWidth);
  AddClipped(targetRow, targetWidth, x, amounts, kernelWidth, false);
  AddClipped(targetRow, targetWidth, x + length, amounts, kernelWidth, true);
}

void CFloorScan::AddClipped(std::uint16_t* row, int rowWidth, long long x, const std::uint16_t* values, int count,
                            bool subtract) const {
  // The differences left of column 0, summed into it.
  const long long leftOfRow = std::min<long long>(std::max<long long>(-x, 0), count);
  std::uint16_t spill = 0;
  for (long long k = 0; k < leftOfRow; ++k) spill = static_cast<std::uint16_t>(spill + values[k]);
  if (leftOfRow > 0) row[0] = static_cast<std::uint16_t>(subtract ? row[0] - spill : row[0] + spill);
  const long long lo = std::max<long long>(x, 0);
  const long long hi = std::min<long long>(x + count, rowWidth);
  if (lo >= hi) return;
  const std::uint16_t* first = values + (lo - x);
  if (subtract)
    m_ops.SubtractRow(row + lo, first, static_cast<int>(hi - lo));
  else
    m_ops.AddRow(row + lo, first, static_cast<int>(hi - lo));
}

void CFloorScan::HoldAsDifferences(CSheet<short>& target, int first, int end) {
  if (first >= end) return;
  if (m_heldFirst >= m_heldEnd) m_heldFirst = m_heldEnd = first;
  for (int y = first; y < m_heldFirst; ++y) HoldRow(target, y);
  for (int y = m_heldEnd; y < end; ++y) HoldRow(target, y);
  m_heldFirst = std::min(m_heldFirst, first);
  m_heldEnd = std::max(m_heldEnd, end);
}

void CFloorScan::HoldRow(CSheet<short>& target, int y) {
  std::uint16_t* row = TargetRow(target, y);
  // A row that starts as zeros is zeros as differences too.
  if (m_clearNewRows)
    std::fill(row, row + target.GetWidth(), static_cast<std::uint16_t>(0));
  else
    m_ops.ToDifferences(row, target.GetWidth());
}

std::uint16_t* CFloorScan::TargetRow(CSheet<short>& target, int y) {
  // short and unsigned short may alias.
  return reinterpret_cast<std::uint16_t*>(target.GetElements()) +
         static_cast<std::size_t>(y) * static_cast<std::size_t>(target.GetWidth());
}
