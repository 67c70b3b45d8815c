#include "shadow/kernels/fast/span_ops_scalar.h"

// uint16_t arithmetic is promoted to int and cast back: exactly modulo 65536.

CSpanOps::~CSpanOps() {}

const char* CSpanOpsScalar::GetName() const { return "scalar"; }

void CSpanOpsScalar::AddDifference(std::uint16_t* row, const std::uint16_t* plus, const std::uint16_t* minus,
                                   int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] + plus[k] - minus[k]);
}

void CSpanOpsScalar::AddRow(std::uint16_t* row, const std::uint16_t* values, int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] + values[k]);
}

void CSpanOpsScalar::SubtractRow(std::uint16_t* row, const std::uint16_t* values, int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] - values[k]);
}

void CSpanOpsScalar::AddConstant(std::uint16_t* row, std::uint16_t value, int count) const {
  for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] + value);
}

void CSpanOpsScalar::ScaleWeights(std::uint16_t* values, const float* weights, float weight, int count) const {
  const double w = weight;
  for (int k = 0; k < count; ++k) values[k] = ScaledWeight(w, weights[k]);
}

const CSpanOps& GetSpanOpsScalar() {
  static const CSpanOpsScalar ops;
  return ops;
}
