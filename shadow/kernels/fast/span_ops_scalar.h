// The portable CSpanOps, and the scalar steps that the SIMD variants use
// for the elements left over after their last full vector.
#pragma once
#include <cstdint>

#include "shadow/kernels/fast/span_ops.h"

// The amount that Accumulate adds: the same expression, so the same
// conversion instruction and the same bits.
inline std::uint16_t ScaledWeight(double weight, float element) {
  return static_cast<std::uint16_t>(static_cast<int>(weight * element));
}

class CSpanOpsScalar : public CSpanOps {
 public:
  const char* GetName() const override;
  void AddDifferences(std::uint16_t* row, const std::uint16_t* const* plus, const std::uint16_t* const* minus,
                      int terms, int count) const override;
  void AddRow(std::uint16_t* row, const std::uint16_t* values, int count) const override;
  void SubtractRow(std::uint16_t* row, const std::uint16_t* values, int count) const override;
  int FindFirstCovered(const unsigned char* pixels, int count, unsigned char mask) const override;
  int FindLastCovered(const unsigned char* pixels, int count, unsigned char mask) const override;
  int FindRunEnd(const unsigned char* pixels, int count) const override;
  void LookUpAlpha(std::uint16_t* values, const unsigned char* pixels, int count,
                   const std::uint16_t* table) const override;
  std::uint16_t PrefixSum(std::uint16_t* values, int count, std::uint16_t carry) const override;
  void ScaleWeights(std::uint16_t* values, const float* weights, float weight, int count) const override;
  void AddRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride, const float* weights, int weightStride,
                         int rows, float weight, int count, int length) const override;
  void ToDifferences(std::uint16_t* values, int count) const override;
  void ConvertRow(unsigned char* pixels, const std::uint16_t* elements, int count, std::uint32_t mask) const override;
};

// AddDifferences for the elements from begin to count, one at a time: the
// portable form, and the SIMD variants' tail.
inline void AddDifferencesFrom(std::uint16_t* row, const std::uint16_t* const* plus, const std::uint16_t* const* minus,
                               int terms, int begin, int count) {
  for (int k = begin; k < count; ++k) {
    std::uint16_t sum = row[k];
    for (int t = 0; t < terms; ++t) sum = static_cast<std::uint16_t>(sum + plus[t][k] - minus[t][k]);
    row[k] = sum;
  }
}

// Byte 3 of a pixel: its alpha.
inline constexpr int SPAN_ALPHA_BYTE = 3;

const CSpanOps& GetSpanOpsScalar();
const CSpanOps& GetSpanOpsSse2();
// The caller checks the processor and the system first (ProcessorRunsAvx2).
const CSpanOps& GetSpanOpsAvx2();
