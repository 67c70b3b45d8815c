// The portable CSpanOps, and the scalar steps that the SIMD variants use
// for the elements left over after their last full vector.
#pragma once
#include <cstddef>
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

// AddDifferences for the elements from begin to count: the portable form,
// and the SIMD variants' tail. The sums run in 32 bits and are cut to 16
// once per element: only their low 16 bits are kept, and those do not
// depend on when the higher ones are dropped.
inline void AddDifferencesFrom(std::uint16_t* row, const std::uint16_t* const* plus, const std::uint16_t* const* minus,
                               int terms, int begin, int count) {
  for (int k = begin; k < count; ++k) {
    unsigned sum = row[k];
    for (int t = 0; t < terms; ++t) sum += static_cast<unsigned>(plus[t][k] - minus[t][k]);
    row[k] = static_cast<std::uint16_t>(sum);
  }
}

// ScaleWeights for rows weight rows, valuesStride and weightStride elements
// apart, the amounts made as the portable ScaleWeights makes them (the x87
// rounding control set once for all of them): the MMX variant's first pass.
// Each amount is stored as a 32-bit word whose low half is the amount, so
// the element after each row's last amount is overwritten too; valuesStride
// must leave room for it.
void ScaleWeightRows(std::uint16_t* values, std::ptrdiff_t valuesStride, const float* weights,
                     std::ptrdiff_t weightStride, int rows, float weight, int count);

// Byte 3 of a pixel: its alpha.
inline constexpr int SPAN_ALPHA_BYTE = 3;

const CSpanOps& GetSpanOpsScalar();
const CSpanOps& GetSpanOpsSse2();
// The caller checks the processor and the system first (ProcessorRunsAvx2).
const CSpanOps& GetSpanOpsAvx2();
// The caller checks the processor first (ProcessorRunsMmx).
const CSpanOps& GetSpanOpsMmx();
