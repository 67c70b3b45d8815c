#include "shadow/kernels/fast/wall_scan.h"

#include <algorithm>
#include <cstddef>

#include "shadow/kernels/fast/kernel_access.h"
#include "shadow/kernels/fast/span_ops_scalar.h"

CWallScan::CWallScan(const CSpanOps& ops)
    : m_ops(ops), m_weight(0.0f), m_kernelWidth(0), m_values(), m_first(0), m_last(-1) {}

CWallScan::~CWallScan() {}

bool CWallScan::Scan(const CIntPair& shadowPosition, const CAlphaChannel& object, CKernelWall& kernel) {
  const CSheet<float>& weights = GetKernelWeights(kernel);
  if (!FindSpans(weights)) return false;

  const CObjectRows rows(object);
  BuildValues(rows, GetWallOpacity(kernel));
  CSheet<short>& target = *GetKernelTarget(kernel);
  const int height = rows.GetHeight();
  const int kernelHeight = weights.GetHeight();
  const int targetHeight = target.GetHeight();
  // Room for one row's prefix sums with a kernel's width of padding on
  // either side; sized once per rendering.
  m_prefix.assign(static_cast<std::size_t>(rows.GetWidth()) + 2 * static_cast<std::size_t>(m_kernelWidth) + 2, 0);

  kernel.Begin(shadowPosition, object.GetPosition());
  for (int y = 0; y < height; ++y) {
    const CIntPair placement = GetWallPlacement(kernel);
    const long long top = placement.y;
    const bool reachesTarget = top < targetHeight && top + kernelHeight > 0;
    if (reachesTarget && BuildPrefix(rows.GetRow(y), rows.GetWidth(), rows.GetMask())) DepositRow(target, placement);
    kernel.NextRow();
  }
  return true;
}

bool CWallScan::FindSpans(const CSheet<float>& weights) {
  const int width = weights.GetWidth();
  const int height = weights.GetHeight();
  const float* elements = weights.GetElements();
  m_kernelWidth = width;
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

bool CWallScan::BuildPrefix(const unsigned char* alpha, int width, unsigned char mask) {
  // Uncovered pixels add nothing, so the sums need only run from the first
  // covered pixel to the last.
  const unsigned char* pixels = alpha - SPAN_ALPHA_BYTE;
  const int first = m_ops.FindFirstCovered(pixels, width, mask);
  if (first == width) return false;
  const int last = m_ops.FindLastCovered(pixels, width, mask);
  m_first = first;
  m_last = last;

  // m_prefix[k] is the sum of the amounts of the pixels x < k + first -
  // kernelWidth: zero up to k = kernelWidth, the row's total from k = last -
  // first + kernelWidth + 1 on. The padding lets DepositRow read sums up to
  // a kernel's width before first and after last without clamping.
  std::uint16_t* prefix = m_prefix.data();
  const int pad = m_kernelWidth;
  const int count = last - first + 1;
  std::fill(prefix, prefix + pad + 1, 0);
  std::uint16_t* sums = prefix + pad + 1;
  const unsigned char* pixel = alpha + static_cast<std::ptrdiff_t>(first) * OBJECT_PIXEL_STEP;
  for (int k = 0; k < count; ++k, pixel += OBJECT_PIXEL_STEP) sums[k] = m_values[*pixel];
  const std::uint16_t total = m_ops.PrefixSum(sums, count, 0);
  std::fill(sums + count, sums + count + pad + 1, total);
  return true;
}

void CWallScan::DepositRow(CSheet<short>& target, const CIntPair& placement) {
  const int targetWidth = target.GetWidth();
  const int targetHeight = target.GetHeight();
  const int kernelHeight = static_cast<int>(m_spanStart.size());
  // short and unsigned short may alias; the sums are unsigned modulo 65536.
  std::uint16_t* elements = reinterpret_cast<std::uint16_t*>(target.GetElements());
  const std::uint16_t* prefix = m_prefix.data();
  // Index in m_prefix of the sum over pixels before i: i - base.
  const long long base = static_cast<long long>(m_first) - m_kernelWidth;
  for (int j = 0; j < kernelHeight; ++j) {
    const int start = m_spanStart[static_cast<std::size_t>(j)];
    const int end = m_spanEnd[static_cast<std::size_t>(j)];
    if (start == end) continue;
    const long long ty = static_cast<long long>(placement.y) + j;
    if (ty < 0 || ty >= targetHeight) continue;
    // Cell tx gets the pixels x with start <= tx - placement.x - x < end.
    long long txLo = static_cast<long long>(placement.x) + m_first + start;
    long long txHi = static_cast<long long>(placement.x) + m_last + end;  // one past the last
    txLo = std::max<long long>(txLo, 0);
    txHi = std::min<long long>(txHi, targetWidth);
    if (txLo >= txHi) continue;
    // Pixels x in (tx - placement.x - end, tx - placement.x - start]: the
    // prefix before tx - placement.x - start + 1 minus the one before
    // tx - placement.x - end + 1.
    const long long plus = txLo - placement.x - start + 1 - base;
    const long long minus = txLo - placement.x - end + 1 - base;
    std::uint16_t* row = elements + static_cast<std::size_t>(ty) * static_cast<std::size_t>(targetWidth);
    m_ops.AddDifference(row + txLo, prefix + plus, prefix + minus, static_cast<int>(txHi - txLo));
  }
}
