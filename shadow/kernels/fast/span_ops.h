// CSpanOps: the row operations that the fast scans are made of, on 16-bit
// accumulation elements. Sums are modulo 65536, exactly as the kernels'
// Accumulate wraps, so any order of additions gives the same bits; that is
// what lets the fast scans regroup the reference's additions.
//
// Besides the 16-bit row operations, two searches over a row of the object's
// 32-bit pixels find where its covered pixels (alpha XOR mask not 0) begin
// and end, so that transparent stretches are passed over 16 bytes at a time.
//
// One implementation per instruction set; all of them give the same bits.
// Rows may be unaligned; count may be 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shadow/kernels/fast/shadow_path.h"

class CSpanOps {
 public:
  virtual ~CSpanOps();
  virtual const char* GetName() const = 0;

  // row[k] += the sum over t < terms of plus[t][k] - minus[t][k].
  virtual void AddDifferences(std::uint16_t* row, const std::uint16_t* const* plus, const std::uint16_t* const* minus,
                              int terms, int count) const = 0;
  // row[k] += values[k].
  virtual void AddRow(std::uint16_t* row, const std::uint16_t* values, int count) const = 0;
  // row[k] -= values[k].
  virtual void SubtractRow(std::uint16_t* row, const std::uint16_t* values, int count) const = 0;
  // The first of count pixels (4 bytes each, alpha in byte 3) whose alpha
  // XOR mask is not 0; count when there is none.
  virtual int FindFirstCovered(const unsigned char* pixels, int count, unsigned char mask) const = 0;
  // The last such pixel; -1 when there is none.
  virtual int FindLastCovered(const unsigned char* pixels, int count, unsigned char mask) const = 0;
  // The first of count pixels whose alpha differs from pixel 0's (count
  // when none does): where a run of equal pixels ends. count is at least 1.
  virtual int FindRunEnd(const unsigned char* pixels, int count) const = 0;
  // values[k] = table[alpha of pixel k], for count pixels.
  virtual void LookUpAlpha(std::uint16_t* values, const unsigned char* pixels, int count,
                           const std::uint16_t* table) const = 0;
  // values[k] = carry + values[0] + ... + values[k], in place; returns the
  // last sum (carry when count is 0).
  virtual std::uint16_t PrefixSum(std::uint16_t* values, int count, std::uint16_t carry) const = 0;
  // values[k] = the amount Accumulate adds for weights[k] at weight:
  // weight x weights[k] in double precision, truncated toward zero to an
  // int, kept modulo 65536.
  virtual void ScaleWeights(std::uint16_t* values, const float* weights, float weight, int count) const = 0;
  // A run's deposit in differences along the row (each cell holding its
  // value minus its left neighbour's, as CFloorScan holds its target): for
  // each of rows weight rows j, target row j (targetStride elements after
  // row j - 1) gets the amounts of weights row j (weightStride floats on,
  // count of them) added from column 0 and subtracted from column length.
  // length is at least 1; every cell it reaches, up to column
  // length + count - 1, must lie on the row.
  virtual void AddRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride, const float* weights,
                                 int weightStride, int rows, float weight, int count, int length) const = 0;
  // values[k] -= values[k - 1] for k = count - 1 down to 1, each with the
  // value before the call: the inverse of PrefixSum with carry 0.
  virtual void ToDifferences(std::uint16_t* values, int count) const = 0;
  // A finished row of accumulation elements as count shadow pixels (4
  // bytes each): pixel k becomes the little-endian word (a << 24) ^ mask,
  // a = elements[k] >> 7 limited to 255, as SetElementsFromSheet writes it.
  virtual void ConvertRow(unsigned char* pixels, const std::uint16_t* elements, int count,
                          std::uint32_t mask) const = 0;
};

// The implementation for a fast path (SHADOW_PATH_FAST picks the widest one
// the processor runs). Null for SHADOW_PATH_REFERENCE and for a variant
// this build or processor cannot run. The objects are immutable and shared.
const CSpanOps* GetSpanOps(ShadowPath path);
