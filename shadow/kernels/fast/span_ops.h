// CSpanOps: the row operations that the fast scans are made of, on 16-bit
// accumulation elements. Sums are modulo 65536, exactly as the kernels'
// Accumulate wraps, so any order of additions gives the same bits; that is
// what lets the fast scans regroup the reference's additions.
//
// One implementation per instruction set; all of them give the same bits.
// Rows may be unaligned; count may be 0.
#pragma once
#include <cstdint>

#include "shadow/kernels/fast/shadow_path.h"

class CSpanOps {
 public:
  virtual ~CSpanOps();
  virtual const char* GetName() const = 0;

  // row[k] += plus[k] - minus[k].
  virtual void AddDifference(std::uint16_t* row, const std::uint16_t* plus, const std::uint16_t* minus,
                             int count) const = 0;
  // row[k] += values[k].
  virtual void AddRow(std::uint16_t* row, const std::uint16_t* values, int count) const = 0;
  // row[k] -= values[k].
  virtual void SubtractRow(std::uint16_t* row, const std::uint16_t* values, int count) const = 0;
  // row[k] += value.
  virtual void AddConstant(std::uint16_t* row, std::uint16_t value, int count) const = 0;
  // values[k] = the amount Accumulate adds for weights[k] at weight:
  // weight x weights[k] in double precision, truncated toward zero to an
  // int, kept modulo 65536.
  virtual void ScaleWeights(std::uint16_t* values, const float* weights, float weight, int count) const = 0;
};

// The implementation for a fast path (SHADOW_PATH_FAST picks the widest one
// the processor runs). Null for SHADOW_PATH_REFERENCE and for a variant
// this build or processor cannot run. The objects are immutable and shared.
const CSpanOps* GetSpanOps(ShadowPath path);
