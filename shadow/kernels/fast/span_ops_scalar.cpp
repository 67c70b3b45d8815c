#include "shadow/kernels/fast/span_ops_scalar.h"

#include <cstddef>
#include <cstring>

#include "shadow/kernels/x87_precision.h"

// uint16_t arithmetic is promoted to int and cast back: exactly modulo 65536.
//
// The amounts (ScaleWeights, AddRunDifferences, ScaleWeightRows): a float
// times a float held as a double has at most 48 significant bits, so the
// product is exact at the x87 unit's 53 and 64 bits alike, and storing it
// as a double first (-ffloat-store, which the 32-bit builds' other code
// needs) changes nothing: this file is compiled without it
// (shadow/kernels/fast/CMakeLists.txt). The truncation is the same fistp
// that the (int) conversion uses, with the rounding control set to
// truncate once per call (CTruncation) instead of twice per conversion.

namespace {

#if defined(PAGEMINT_X87_MATH)
// The x87 rounding control set to truncate while it lives, the precision
// control as the caller had it; the caller's control word back afterwards.
// Not fesetround: its mingw version also writes MXCSR where the processor
// has SSE, which faults on a system that does not run SSE.
class CTruncation {
 public:
  CTruncation() : m_caller(CX87PrecisionGuard::ReadControlWord()) {
    CX87PrecisionGuard::WriteControlWord(static_cast<unsigned short>(m_caller | ROUND_TOWARD_ZERO));
  }
  ~CTruncation() { CX87PrecisionGuard::WriteControlWord(m_caller); }
  CTruncation(const CTruncation&) = delete;
  CTruncation& operator=(const CTruncation&) = delete;

  // value truncated toward zero, as (int) converts it: fistp gives
  // 0x80000000 for a value out of range, as that conversion does. Volatile,
  // so that it stays between the two writes of the control word.
  static int Truncate(double value) {
    int result;
    __asm__ __volatile__("fistpl %0" : "=m"(result) : "t"(value) : "st");
    return result;
  }
  // Truncate's result stored at destination, 4 bytes, unaligned.
  static void StoreTruncated(double value, void* destination) {
    __asm__ __volatile__("fistpl %0" : "=m"(*static_cast<AnyInt*>(destination)) : "t"(value) : "st");
  }

 private:
  using AnyInt __attribute__((may_alias, aligned(1))) = int;
  static constexpr unsigned short ROUND_TOWARD_ZERO = 0x0C00;  // rounding control bits 10-11
  unsigned short m_caller;
};
#else
// SSE2 arithmetic: the conversion truncates by itself.
class CTruncation {
 public:
  CTruncation() {}
  static int Truncate(double value) { return static_cast<int>(value); }
  static void StoreTruncated(double value, void* destination) {
    const int result = static_cast<int>(value);
    std::memcpy(destination, &result, sizeof result);
  }
};
#endif

// Whether a cell is +0 or -0, whose amount is 0 whatever the weight: 0 times
// a finite weight is 0, and 0 times an infinite one is NaN, which converts
// to 0x80000000, whose low 16 bits are 0 too.
inline bool IsZeroCell(float cell) {
  std::uint32_t bits;
  std::memcpy(&bits, &cell, sizeof bits);
  return (bits << 1) == 0;
}

// The span first .. end - 1 of a weight row outside which every cell is
// zero. The floor's row kernels are ellipses in their rectangles: about a
// quarter of their cells are the zeros at the rows' ends.
inline void FindCellSpan(const float* cells, int count, int& first, int& end) {
  first = 0;
  while (first < count && IsZeroCell(cells[first])) ++first;
  end = count;
  while (end > first && IsZeroCell(cells[end - 1])) --end;
}

// The amount for one cell, as ScaledWeight makes it, with a CTruncation alive.
inline std::uint16_t TruncatedAmount(double weight, float element) {
  return static_cast<std::uint16_t>(CTruncation::Truncate(weight * element));
}

}  // namespace

CSpanOps::~CSpanOps() {}

const char* CSpanOpsScalar::GetName() const { return "scalar"; }

void CSpanOpsScalar::AddDifferences(std::uint16_t* row, const std::uint16_t* const* plus,
                                    const std::uint16_t* const* minus, int terms, int count) const {
  AddDifferencesFrom(row, plus, minus, terms, 0, count);
}

void CSpanOpsScalar::AddRow(std::uint16_t* row, const std::uint16_t* values, int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] + values[k]);
}

void CSpanOpsScalar::SubtractRow(std::uint16_t* row, const std::uint16_t* values, int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] - values[k]);
}

int CSpanOpsScalar::FindFirstCovered(const unsigned char* pixels, int count, unsigned char mask) const {
  int k = 0;
  while (k < count && (pixels[static_cast<std::ptrdiff_t>(k) * 4 + SPAN_ALPHA_BYTE] ^ mask) == 0) ++k;
  return k;
}

int CSpanOpsScalar::FindLastCovered(const unsigned char* pixels, int count, unsigned char mask) const {
  int k = count - 1;
  while (k >= 0 && (pixels[static_cast<std::ptrdiff_t>(k) * 4 + SPAN_ALPHA_BYTE] ^ mask) == 0) --k;
  return k;
}

int CSpanOpsScalar::FindRunEnd(const unsigned char* pixels, int count) const {
  const unsigned char alpha = pixels[SPAN_ALPHA_BYTE];
  int k = 1;
  while (k < count && pixels[static_cast<std::ptrdiff_t>(k) * 4 + SPAN_ALPHA_BYTE] == alpha) ++k;
  return k;
}

void CSpanOpsScalar::LookUpAlpha(std::uint16_t* values, const unsigned char* pixels, int count,
                                 const std::uint16_t* table) const {
  for (int k = 0; k < count; ++k) values[k] = table[pixels[static_cast<std::ptrdiff_t>(k) * 4 + SPAN_ALPHA_BYTE]];
}

std::uint16_t CSpanOpsScalar::PrefixSum(std::uint16_t* values, int count, std::uint16_t carry) const {
  for (int k = 0; k < count; ++k) {
    carry = static_cast<std::uint16_t>(carry + values[k]);
    values[k] = carry;
  }
  return carry;
}

void CSpanOpsScalar::ScaleWeights(std::uint16_t* values, const float* weights, float weight, int count) const {
  const CTruncation truncation;
  const double w = weight;
  for (int k = 0; k < count; ++k) values[k] = TruncatedAmount(w, weights[k]);
}

void ScaleWeightRows(std::uint16_t* values, std::ptrdiff_t valuesStride, const float* weights,
                     std::ptrdiff_t weightStride, int rows, float weight, int count) {
  const CTruncation truncation;
  const double w = weight;
  // Little-endian: each word's high half lands on the next element, which
  // the next amount then overwrites; the last one on the element after the
  // row. One fistp per amount, no reload.
  for (int j = 0; j < rows; ++j) {
    std::uint16_t* row = values + j * valuesStride;
    const float* weightRow = weights + j * weightStride;
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k) CTruncation::StoreTruncated(w * weightRow[k], row + k);
  }
}

void CSpanOpsScalar::AddRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride, const float* weights,
                                       int weightStride, int rows, float weight, int count, int length) const {
  const CTruncation truncation;
  const double w = weight;
  for (int j = 0; j < rows; ++j) {
    std::uint16_t* row = target + j * targetStride;
    std::uint16_t* shifted = row + length;
    const float* weightRow = weights + static_cast<std::ptrdiff_t>(j) * weightStride;
    int first, end;
    FindCellSpan(weightRow, count, first, end);
    for (int k = first; k < end; ++k) {
      const unsigned amount = TruncatedAmount(w, weightRow[k]);
      row[k] = static_cast<std::uint16_t>(row[k] + amount);
      shifted[k] = static_cast<std::uint16_t>(shifted[k] - amount);
    }
  }
}

void CSpanOpsScalar::ToDifferences(std::uint16_t* values, int count) const {
  for (int k = count - 1; k > 0; --k) values[k] = static_cast<std::uint16_t>(values[k] - values[k - 1]);
}

namespace {
// Made while the file loads, so that no thread races its construction.
const CSpanOpsScalar g_ops;
}  // namespace

void CSpanOpsScalar::ConvertRow(unsigned char* pixels, const std::uint16_t* elements, int count,
                                std::uint32_t mask) const {
  for (int k = 0; k < count; ++k) {
    std::uint32_t alpha = static_cast<std::uint32_t>(elements[k]) >> 7;
    alpha = alpha > 255 ? 255 : alpha;
    const std::uint32_t word = (alpha << 24) ^ mask;
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(k) * 4, bytes, sizeof bytes);
  }
}

const CSpanOps& GetSpanOpsScalar() { return g_ops; }
