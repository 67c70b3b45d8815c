// Every variant's amounts (a weight times a row of floats, truncated)
// against the kernels' own expression (ScaledWeight, compiled as the kernels
// are), bit for bit: weights whose products lie just below and exactly on
// integers, amounts beyond 16 bits and negative ones, and every rounding
// mode the caller may have set, which the operations must also leave as
// they found it.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "shadow/kernels/fast/span_ops.h"
#include "shadow/kernels/fast/span_ops_scalar.h"

namespace {

std::vector<const CSpanOps*> Variants() {
  std::vector<const CSpanOps*> variants;
  for (ShadowPath path : {SHADOW_PATH_FAST_SCALAR, SHADOW_PATH_FAST_MMX, SHADOW_PATH_FAST_SSE2, SHADOW_PATH_FAST_AVX2})
    if (IsShadowPathAvailable(path)) variants.push_back(GetSpanOps(path));
  return variants;
}

// ScaleWeights and AddRunDifferences as their contracts say, one amount at
// a time through the kernels' conversion.
void ExpectedAmounts(std::uint16_t* values, const float* weights, float weight, int count) {
  for (int k = 0; k < count; ++k) values[k] = ScaledWeight(weight, weights[k]);
}

void ExpectedRunDifferences(std::uint16_t* target, std::ptrdiff_t targetStride, const float* weights,
                            int weightStride, int rows, float weight, int count, int length) {
  std::vector<std::uint16_t> amounts(static_cast<std::size_t>(count));
  for (int j = 0; j < rows; ++j) {
    ExpectedAmounts(amounts.data(), weights + static_cast<std::ptrdiff_t>(j) * weightStride, weight, count);
    std::uint16_t* row = target + j * targetStride;
    for (int k = 0; k < count; ++k) row[k] = static_cast<std::uint16_t>(row[k] + amounts[k]);
    for (int k = 0; k < count; ++k) row[length + k] = static_cast<std::uint16_t>(row[length + k] - amounts[k]);
  }
}

// A weight with a row of floats for it: ordinary cone cells, cells whose
// products fall a hair below or exactly on an integer (where a product
// rounded to nearest would truncate one too high), and zeros.
struct ScalingCase {
  float weight;
  std::vector<float> cells;
};

ScalingCase DrawCase(std::mt19937& random, float weight, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  ScalingCase c{weight, std::vector<float>(static_cast<std::size_t>(count))};
  for (float& cell : c.cells) {
    const unsigned kind = random() % 4;
    if (kind == 0) {
      cell = 0.0f;
    } else if (kind == 1 && weight != 0.0f) {
      // The float nearest to n / weight, and the floats just around it.
      const double n = std::floor(std::fabs(static_cast<double>(weight)) * unit(random)) + 1.0;
      float x = static_cast<float>(n / std::fabs(static_cast<double>(weight)));
      for (unsigned step = random() % 3; step > 0; --step) x = std::nextafter(x, 0.0f);
      cell = x;
    } else {
      cell = unit(random);
    }
  }
  return c;
}

class SpanScalingTest : public ::testing::TestWithParam<int> {};

TEST_P(SpanScalingTest, AmountsAreTheKernelsOnesInEveryRoundingMode) {
  const int roundingMode = GetParam();
  std::mt19937 random(20261219u);
  // Pixel weights as the scans make them (coverage 0 .. 32767 times an
  // opacity up to 1) and beyond: amounts past 32767 wrap modulo 65536.
  const float weights[] = {1.0f, 255.5f, 16448.0f, 32767.0f, 20000.25f, 65535.0f, 1048575.0f, -3000.5f, 0.0f};
  // 1500 takes MMX two passes of its scratch over the three rows; 4100
  // more than the scratch holds.
  const int counts[] = {1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 26, 31, 38, 44, 67, 1500, 4100};
  for (const CSpanOps* ops : Variants()) {
    for (float weight : weights)
      for (int count : counts) {
        const ScalingCase c = DrawCase(random, weight, count);
        const int rows = 3;
        std::vector<float> rowCells;  // rows weight rows, count + 2 floats apart
        for (int j = 0; j < rows; ++j) {
          rowCells.insert(rowCells.end(), c.cells.begin(), c.cells.end());
          rowCells.push_back(0.5f);
          rowCells.push_back(0.25f);
        }
        const int weightStride = count + 2;
        const std::ptrdiff_t targetStride = count + 40;
        std::vector<std::uint16_t> target(static_cast<std::size_t>(targetStride) * rows);
        for (std::uint16_t& cell : target) cell = static_cast<std::uint16_t>(random());
        const std::string where = std::string(ops->GetName()) + " weight " + std::to_string(weight) + " count " +
                                  std::to_string(count);

        ASSERT_EQ(std::fesetround(roundingMode), 0);
        std::vector<std::uint16_t> expected(static_cast<std::size_t>(count)), actual(expected);
        ExpectedAmounts(expected.data(), c.cells.data(), weight, count);
        ops->ScaleWeights(actual.data(), c.cells.data(), weight, count);
        EXPECT_EQ(actual, expected) << "ScaleWeights " << where;

        // Runs of every length the SIMD variants make in one pass, and
        // longer ones, whose two passes overlap or not (MMX's one pass goes
        // up to 8).
        for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 23, 40}) {
          std::vector<std::uint16_t> expectedTarget(target), actualTarget(target);
          ExpectedRunDifferences(expectedTarget.data(), targetStride, rowCells.data(), weightStride, rows, weight,
                                 count, length);
          ops->AddRunDifferences(actualTarget.data(), targetStride, rowCells.data(), weightStride, rows, weight, count,
                                 length);
          EXPECT_EQ(actualTarget, expectedTarget) << "AddRunDifferences " << where << " length " << length;
        }
        EXPECT_EQ(std::fegetround(), roundingMode) << "rounding mode left changed by " << where;
        std::fesetround(FE_TONEAREST);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(RoundingModes, SpanScalingTest,
                         ::testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO));

}  // namespace
