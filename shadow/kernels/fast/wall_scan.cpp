#include "shadow/kernels/fast/wall_scan.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "shadow/kernels/fast/span_ops_scalar.h"

CWallScan::CWallScan(const CSpanOps& ops)
    : m_ops(ops),
      m_weight(0.0f),
      m_kernelWidth(0),
      m_kernelHeight(0),
      m_values(),
      m_ringStride(0),
      m_rowsHandedOver(0) {}

CWallScan::~CWallScan() {}

bool CWallScan::Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel) {
  return Run(shadowPosition, object, kernel, nullptr);
}

bool CWallScan::ScanToRows(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel,
                           CShadowRows& rows) {
  return Run(shadowPosition, object, kernel, &rows);
}

bool CWallScan::Run(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel,
                    CShadowRows* rows) {
  const CSheet<float>& weights = kernel.GetWeights();
  if (!FindSpans(weights)) return false;

  const CObjectRows objectRows(object);
  BuildValues(objectRows, kernel.GetOpacity());
  CSheet<short>* target = rows == nullptr ? kernel.GetTarget() : nullptr;
  const int targetWidth = rows != nullptr ? rows->GetWidth() : target->GetWidth();
  const int targetHeight = rows != nullptr ? rows->GetHeight() : target->GetHeight();
  const int height = objectRows.GetHeight();
  if (!AcquireScratch(objectRows.GetWidth(), rows != nullptr ? targetWidth : 0)) return false;
  m_rowsHandedOver = 0;

  kernel.Begin(shadowPosition, object.GetPosition());
  // Nothing can fail from here on, so rows handed over are never taken back.
  //
  // NextRow moves the placement one row down and back to the row's start,
  // so object row y lies at origin + (0, y) and is the last of the rows
  // that reach target row origin.y + y, which is final after it.
  const CIntPair origin = kernel.GetPlacement();
  auto finish = [&](long long ty, int objectRowsRead) {
    if (rows == nullptr) {
      // short and unsigned short may alias; the sums are unsigned modulo 65536.
      std::uint16_t* row = reinterpret_cast<std::uint16_t*>(target->GetElements()) +
                           static_cast<std::size_t>(ty) * static_cast<std::size_t>(targetWidth);
      DepositTargetRow(row, targetWidth, ty, origin, objectRowsRead);
      return;
    }
    HandOverEmptyRows(*rows, ty);
    std::fill(m_finishedRow.begin(), m_finishedRow.end(), 0);
    DepositTargetRow(m_finishedRow.data(), targetWidth, ty, origin, objectRowsRead);
    rows->TakeRow(static_cast<int>(ty), reinterpret_cast<const short*>(m_finishedRow.data()));
    m_rowsHandedOver = ty + 1;
  };
  for (int y = 0; y < height; ++y) {
    const long long top = kernel.GetPlacement().y;
    const int slot = y % m_kernelHeight;
    if (top < targetHeight && top + m_kernelHeight > 0)
      BuildPrefix(slot, objectRows.GetRow(y), objectRows.GetWidth(), objectRows.GetMask());
    else
      ClearSlot(slot);
    if (top >= 0 && top < targetHeight) finish(top, y + 1);
    kernel.NextRow();
  }
  // The target rows below the last object row, reached by its disc.
  for (long long ty = static_cast<long long>(origin.y) + height;
       ty < static_cast<long long>(origin.y) + height + m_kernelHeight - 1; ++ty)
    if (ty >= 0 && ty < targetHeight) finish(ty, height);
  if (rows != nullptr) HandOverEmptyRows(*rows, targetHeight);
  return true;
}

void CWallScan::HandOverEmptyRows(CShadowRows& rows, long long end) {
  if (m_rowsHandedOver >= end) return;
  std::fill(m_finishedRow.begin(), m_finishedRow.end(), 0);
  for (; m_rowsHandedOver < end; ++m_rowsHandedOver)
    rows.TakeRow(static_cast<int>(m_rowsHandedOver), reinterpret_cast<const short*>(m_finishedRow.data()));
}

bool CWallScan::FindSpans(const CSheet<float>& weights) {
  const int width = weights.GetWidth();
  const int height = weights.GetHeight();
  const float* elements = weights.GetElements();
  m_kernelWidth = width;
  m_kernelHeight = height;
  m_weight = 0.0f;
  m_spanStart.assign(static_cast<std::size_t>(height), 0);
  m_spanEnd.assign(static_cast<std::size_t>(height), 0);
  bool haveWeight = false;
  for (int j = 0; j < height; ++j) {
    const float* row = elements + static_cast<std::ptrdiff_t>(j) * width;
    int start = 0;
    while (start < width && row[start] == 0.0f) ++start;
    int end = start;
    while (end < width && row[end] != 0.0f) {
      // A second value would need a second set of running sums.
      if (haveWeight && !(row[end] == m_weight)) return false;
      m_weight = row[end];
      haveWeight = true;
      ++end;
    }
    for (int i = end; i < width; ++i)
      if (row[i] != 0.0f) return false;  // a gap: more than one span in the row
    m_spanStart[static_cast<std::size_t>(j)] = start;
    m_spanEnd[static_cast<std::size_t>(j)] = end;
  }
  return height > 0;
}

bool CWallScan::AcquireScratch(int width, int finishedRowWidth) {
  const std::size_t rowsKept = static_cast<std::size_t>(m_kernelHeight);
  const std::size_t padding = 2 * static_cast<std::size_t>(m_kernelWidth) + 1;
  // A row so wide that the kept rows overflow the address space (the 32-bit
  // build) is left to the reference scan, which needs no scratch.
  const std::size_t maxElements = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(std::uint16_t);
  if (static_cast<std::size_t>(width) > maxElements / rowsKept - padding) return false;
  m_ringStride = static_cast<std::size_t>(width) + padding;
  try {
    // Not cleared: BuildPrefix writes a slot's whole row before any target
    // row reads it, and ClearSlot marks the others as empty.
    m_ring.reset(new std::uint16_t[m_ringStride * rowsKept]);
    m_slotFirst.assign(rowsKept, 0);
    m_slotLast.assign(rowsKept, -1);
    m_plus.assign(rowsKept, nullptr);
    m_minus.assign(rowsKept, nullptr);
    m_finishedRow.assign(static_cast<std::size_t>(finishedRowWidth), 0);
  } catch (const std::bad_alloc&) {
    // Likewise when the memory is not there: the fast path never fails a
    // rendering that the reference would complete.
    return false;
  }
  return true;
}

void CWallScan::BuildValues(const CObjectRows& rows, float opacity) {
  for (int a = 0; a < 256; ++a) {
    const unsigned short coverage = rows.GetCoverage(static_cast<unsigned char>(a));
    // AddCoverage skips coverage 0; any other pixel adds the truncated
    // product of its weight (coverage x opacity, held as a float) and the
    // disc's weight, as Accumulate computes it.
    m_values[a] = 0;
    if (coverage == 0) continue;
    const float weight = static_cast<float>(static_cast<double>(coverage) * opacity);
    m_values[a] = ScaledWeight(static_cast<double>(weight), m_weight);
  }
}

void CWallScan::ClearSlot(int slot) {
  m_slotFirst[static_cast<std::size_t>(slot)] = 0;
  m_slotLast[static_cast<std::size_t>(slot)] = -1;
}

void CWallScan::BuildPrefix(int slot, const unsigned char* alpha, int width, unsigned char mask) {
  // Uncovered pixels add nothing, so the sums need only run from the first
  // covered pixel to the last.
  const unsigned char* pixels = alpha - SPAN_ALPHA_BYTE;
  const int first = m_ops.FindFirstCovered(pixels, width, mask);
  if (first == width) {
    ClearSlot(slot);
    return;
  }
  const int last = m_ops.FindLastCovered(pixels, width, mask);
  m_slotFirst[static_cast<std::size_t>(slot)] = first;
  m_slotLast[static_cast<std::size_t>(slot)] = last;

  std::uint16_t* prefix = m_ring.get() + m_ringStride * static_cast<std::size_t>(slot);
  const int pad = m_kernelWidth;
  const int count = last - first + 1;
  // Zero up to the sum before pixel first + 1 ...
  std::fill(prefix, prefix + pad + first + 1, 0);
  // ... the running sums up to the one before last + 1 ...
  std::uint16_t* sums = prefix + pad + first + 1;
  m_ops.LookUpAlpha(sums, pixels + static_cast<std::ptrdiff_t>(first) * OBJECT_PIXEL_STEP, count, m_values);
  const std::uint16_t total = m_ops.PrefixSum(sums, count, 0);
  // ... and the row's total after it.
  std::fill(sums + count, prefix + m_ringStride, total);
}

void CWallScan::DepositTargetRow(std::uint16_t* row, int targetWidth, long long ty, const CIntPair& origin,
                                 int rows) {
  // The object rows that reach ty, one disc row each, and the columns they
  // reach: cell tx gets the pixels x of object row y with
  // start <= tx - origin.x - x < end, j = ty - origin.y - y. Object row y
  // sits in slot y % kernelHeight, which steps down by one with j, so one
  // division per target row does.
  const long long yTop = ty - origin.y;
  if (yTop < 0) return;
  // Disc rows j whose object row y = yTop - j has been read: 0 <= y < rows.
  const int jFirst = static_cast<int>(std::max<long long>(0, yTop - rows + 1));
  const int jEnd = static_cast<int>(std::min<long long>(m_kernelHeight, yTop + 1));
  if (jFirst >= jEnd) return;
  // One pass gathers the rows that deposit and the columns they cover,
  // each term's two sums as offsets from its slot's row; a second one
  // moves them to the first column. Local pointers: stores through the
  // member vectors would make the compiler reload every vector's data on
  // each step.
  const int* spanStart = m_spanStart.data();
  const int* spanEnd = m_spanEnd.data();
  const int* slotFirst = m_slotFirst.data();
  const int* slotLast = m_slotLast.data();
  const std::uint16_t** plus = m_plus.data();
  const std::uint16_t** minus = m_minus.data();
  const std::uint16_t* ring = m_ring.get() + m_kernelWidth;
  const std::size_t stride = m_ringStride;
  const int kernelHeight = m_kernelHeight;
  int terms = 0;
  int lo = std::numeric_limits<int>::max();
  int hi = std::numeric_limits<int>::min();
  // The slot steps down by one with j and wraps from 0 to kernelHeight - 1:
  // two stretches without the wrap. A disc row without weights (start ==
  // end) gives a term whose two sums cancel, so it is not looked for.
  auto gather = [&](int jFrom, int jTo, int slot) {
    for (int j = jFrom; j < jTo; ++j, --slot) {
      const int first = slotFirst[slot];
      const int last = slotLast[slot];
      if (last < first) continue;
      const int start = spanStart[j];
      const int end = spanEnd[j];
      lo = std::min(lo, first + start);
      hi = std::max(hi, last + end);
      const std::uint16_t* sums = ring + stride * static_cast<std::size_t>(slot);
      plus[terms] = sums - start;
      minus[terms] = sums - end;
      ++terms;
    }
  };
  const int slotOfFirst = static_cast<int>((yTop - jFirst) % kernelHeight);
  const int jWrap = std::min(jEnd, jFirst + slotOfFirst + 1);
  gather(jFirst, jWrap, slotOfFirst);
  gather(jWrap, jEnd, kernelHeight - 1);
  if (terms == 0) return;
  const long long left = std::max<long long>(static_cast<long long>(origin.x) + lo, 0);
  const long long right = std::min<long long>(static_cast<long long>(origin.x) + hi, targetWidth);
  if (left >= right) return;

  // Over left .. right every term reads inside its padded row (outside its
  // own columns its two sums are equal and cancel): the pixels x in
  // (tx - origin.x - end, tx - origin.x - start] are the sum before
  // tx - origin.x - start + 1 minus the sum before tx - origin.x - end + 1.
  const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(left - origin.x + 1);
  for (int t = 0; t < terms; ++t) {
    plus[t] += column;
    minus[t] += column;
  }
  m_ops.AddDifferences(row + left, m_plus.data(), m_minus.data(), terms, static_cast<int>(right - left));
}
