#include "shadow/kernels/fast/span_ops_scalar.h"

#include <cstring>

#include <cstddef>

// uint16_t arithmetic is promoted to int and cast back: exactly modulo 65536.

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
  const double w = weight;
  for (int k = 0; k < count; ++k) values[k] = ScaledWeight(w, weights[k]);
}

void CSpanOpsScalar::AddRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride, const float* weights,
                                       int weightStride, int rows, float weight, int count, int length) const {
  const double w = weight;
  for (int j = 0; j < rows; ++j) {
    std::uint16_t* row = target + j * targetStride;
    std::uint16_t* end = row + length;
    const float* weightRow = weights + static_cast<std::ptrdiff_t>(j) * weightStride;
    for (int k = 0; k < count; ++k) {
      const std::uint16_t amount = ScaledWeight(w, weightRow[k]);
      row[k] = static_cast<std::uint16_t>(row[k] + amount);
      end[k] = static_cast<std::uint16_t>(end[k] - amount);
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
