// The kernel base: normalising, clipping against the target, accumulating.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "shadow/kernels/kernel_test_support.h"

namespace {

// The factor is the wanted total divided by the sum, rounded to float before it multiplies the
// weights. The exact comparisons depend on that: another order of operations could change the last
// bit.
TEST(KernelNormaliseWeights, ScalesToTheTotalWithAFactorHeldAsAFloat) {
  CSheet<short> target;
  CProbeKernel kernel(&target);
  kernel.SetWeights(3, 1, {1.0f, 1.0f, 1.0f});
  kernel.NormaliseWeights(kernel.Weights(), 1.0f);
  // factor = 1/3 rounded to single precision; each weight factor x 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kernel.Weights().GetElements()[i], 0.333333343f);

  // The weights sum to 8, so a total of 0.5 gives the factor 0.0625. These values are exact in
  // binary, so plain equality is sound.
  kernel.SetWeights(2, 2, {1.0f, 2.0f, 3.0f, 2.0f});
  kernel.NormaliseWeights(kernel.Weights(), 0.5f);
  const float* w = kernel.Weights().GetElements();
  EXPECT_EQ(w[0], 0.0625f);
  EXPECT_EQ(w[1], 0.125f);
  EXPECT_EQ(w[2], 0.1875f);
  EXPECT_EQ(w[3], 0.125f);
}

// Scaling needs a sum strictly above 0.000001. At or below that the weights must stay bit for bit
// as they were, which also keeps an all-zero sheet from being divided by zero.
TEST(KernelNormaliseWeights, LeavesSumsOfAtMostAMillionthAlone) {
  struct Case {
    const char* name;
    std::vector<float> weights;
    bool changes;
  };
  const Case cases[] = {
      {"all zero", {0.0f, 0.0f, 0.0f, 0.0f}, false},
      {"exactly the threshold", {0.000001f}, false},
      {"below the threshold", {0.0000004f, 0.0000005f}, false},
      {"just above the threshold", {0.0000011f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSheet<short> target;
    CProbeKernel kernel(&target);
    // SetWeights takes an initializer list, which cannot be made from a vector at run time, so the
    // sheet is sized and filled by hand.
    kernel.Weights().SetDimensions(static_cast<int>(c.weights.size()), 1);
    for (size_t i = 0; i < c.weights.size(); ++i) kernel.Weights().GetElements()[i] = c.weights[i];
    kernel.NormaliseWeights(kernel.Weights(), 1.0f);
    const float* w = kernel.Weights().GetElements();
    if (c.changes) {
      // The rounded factor times the weight can miss 1 by a last place, hence the tolerance here
      // and exact equality for untouched weights.
      EXPECT_NEAR(w[0], 1.0f, 1e-6f);
    } else {
      for (size_t i = 0; i < c.weights.size(); ++i) EXPECT_EQ(w[i], c.weights[i]);
    }
  }

  // An empty sheet stays empty.
  CSheet<short> target;
  CProbeKernel kernel(&target);
  kernel.NormaliseWeights(kernel.Weights(), 1.0f);
  EXPECT_EQ(kernel.Weights().GetNumElements(), 0);
}

// The sheet passed in is both summed and scaled: 1 + 3 = 4, and 2 / 4 = 0.5 gives 0.5 and 1.5. The
// kernel's own weight of 4 must neither enter the sum nor change.
TEST(KernelNormaliseWeights, WorksOnTheGivenSheetOnly) {
  CSheet<short> target;
  CProbeKernel kernel(&target);
  kernel.SetWeights(1, 1, {4.0f});
  CSheet<float> other;
  other.SetDimensions(2, 1);
  other.GetElements()[0] = 1.0f;
  other.GetElements()[1] = 3.0f;
  kernel.NormaliseWeights(other, 2.0f);
  EXPECT_EQ(other.GetElements()[0], 0.5f);
  EXPECT_EQ(other.GetElements()[1], 1.5f);
  EXPECT_EQ(kernel.Weights().GetElements()[0], 4.0f);
}

// A 3 x 2 kernel (weights 0..5 by index) against a 5 x 4 target.
TEST(KernelClipToTarget, ClipsAtEveryEdgeAndCorner) {
  // Both indices are offsets from the sheet's first element, row times width plus column, with
  // width 3 for the weights and 5 for the target. Placed at (-2, -1), the kernel loses two columns
  // and one row, so its first usable weight is 1 * 3 + 2 = 5, landing on target element 0.
  struct Case {
    const char* name;
    CIntPair placement;
    bool inside;
    CIntPair overlap;
    int weightIndex;
    int targetIndex;
  };
  const Case cases[] = {
      {"wholly inside", CIntPair(1, 1), true, CIntPair(3, 2), 0, 1 * 5 + 1},
      {"at the origin", CIntPair(0, 0), true, CIntPair(3, 2), 0, 0},
      {"filling the bottom-right corner", CIntPair(2, 2), true, CIntPair(3, 2), 0, 2 * 5 + 2},
      {"over the left edge", CIntPair(-1, 1), true, CIntPair(2, 2), 1, 1 * 5},
      {"over the top edge", CIntPair(1, -1), true, CIntPair(3, 1), 3, 1},
      {"over the right edge", CIntPair(3, 0), true, CIntPair(2, 2), 0, 3},
      {"over the bottom edge", CIntPair(0, 3), true, CIntPair(3, 1), 0, 3 * 5},
      {"over the top-left corner", CIntPair(-2, -1), true, CIntPair(1, 1), 1 * 3 + 2, 0},
      {"over the top-right corner", CIntPair(4, -1), true, CIntPair(1, 1), 3, 4},
      {"over the bottom-left corner", CIntPair(-2, 3), true, CIntPair(1, 1), 2, 3 * 5},
      {"over the bottom-right corner", CIntPair(4, 3), true, CIntPair(1, 1), 0, 3 * 5 + 4},
      {"wholly left", CIntPair(-3, 1), false, CIntPair(0, 2), 0, 0},
      {"wholly above", CIntPair(1, -2), false, CIntPair(3, 0), 0, 0},
      {"wholly right", CIntPair(5, 1), false, CIntPair(0, 2), 0, 0},
      {"wholly below", CIntPair(1, 4), false, CIntPair(3, 0), 0, 0},
      {"far right, near the int range", CIntPair(INT_MAX - 1, 0), false, CIntPair(), 0, 0},
      {"far left, at the int range", CIntPair(INT_MIN, INT_MIN), false, CIntPair(), 0, 0},
  };
  CSheet<short> target;
  ClearSheet(target, 5, 4);
  CProbeKernel kernel(&target);
  kernel.SetWeights(3, 2, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    short* targetStart = nullptr;
    float* weightsStart = nullptr;
    // No case expects -99, so an overlap left unwritten fails wherever the exact extent is
    // compared.
    CIntPair overlap(-99, -99);
    const bool result = kernel.ClipToTarget(targetStart, weightsStart, overlap, c.placement);
    EXPECT_EQ(result, c.inside);
    if (c.inside) {
      EXPECT_EQ(overlap, c.overlap);
      EXPECT_EQ(weightsStart - kernel.Weights().GetElements(), c.weightIndex);
      EXPECT_EQ(targetStart - target.GetElements(), c.targetIndex);
    } else {
      // One axis without extent is enough to reject a placement; the other may still be positive,
      // as in (0, 2) for a kernel wholly to the left. The start pointers are not checked after a
      // rejection.
      EXPECT_TRUE(overlap.x <= 0 || overlap.y <= 0);
      // A default pair in the table waives the exact check. The placements near the int limits use
      // it, since there only the rejection matters: adding the width 3 to INT_MAX - 1 would
      // overflow an int.
      if (c.overlap != CIntPair()) {
        EXPECT_EQ(overlap, c.overlap);
      }
    }
  }
}

TEST(KernelClipToTarget, EmptyWeightsOrAnEmptyTargetNeverOverlap) {
  CSheet<short> target;
  ClearSheet(target, 5, 4);
  // No weights are set here, so the kernel is empty although (1, 1) lies inside the target.
  CProbeKernel kernel(&target);
  short* targetStart = nullptr;
  float* weightsStart = nullptr;
  CIntPair overlap;
  EXPECT_FALSE(kernel.ClipToTarget(targetStart, weightsStart, overlap, CIntPair(1, 1)));

  CSheet<short> empty;
  CProbeKernel onEmpty(&empty);
  onEmpty.SetWeights(1, 1, {1.0f});
  EXPECT_FALSE(onEmpty.ClipToTarget(targetStart, weightsStart, overlap, CIntPair(0, 0)));
}

TEST(KernelAccumulate, AddsTruncatedProductsRowByRowWithTheSheetsStrides) {
  CSheet<short> target;
  ClearSheet(target, 4, 3);
  CProbeKernel kernel(&target);
  // The third column, 0.1 and 0.01, is clipped away but still counts in the stride. Stepping by
  // the overlap's width of 2 instead would start the second row at 0.1 and add 100 where 1001
  // belongs.
  kernel.SetWeights(3, 2, {0.5f, 0.25f, 0.1f, 1.0f, 0.75f, 0.01f});
  short* targetStart = nullptr;
  float* weightsStart = nullptr;
  CIntPair overlap;
  // Placed at (2, 1): only the kernel's left two columns land on the target.
  ASSERT_TRUE(kernel.ClipToTarget(targetStart, weightsStart, overlap, CIntPair(2, 1)));
  kernel.Accumulate(targetStart, weightsStart, overlap, 1001.0f);
  // 1001 x 0.5 = 500.5, x 0.25 = 250.25, x 1.0 = 1001, x 0.75 = 750.75.
  const std::vector<short> expected = {0, 0, 0, 0,  //
                                       0, 0, 500, 250,  //
                                       0, 0, 1001, 750};
  EXPECT_EQ(SheetValues(target), expected);
}

// Sums are kept modulo 65536 and do not saturate. The entry starting at -2 shows that a negative
// value takes further additions normally.
TEST(KernelAccumulate, SixteenBitSumsWrapPast32767) {
  CSheet<short> target;
  ClearSheet(target, 3, 1);
  target.GetElements()[0] = 32000;
  target.GetElements()[1] = 32767;
  target.GetElements()[2] = -2;
  CProbeKernel kernel(&target);
  kernel.SetWeights(3, 1, {1.0f, 1.0f, 1.0f});
  short* targetStart = nullptr;
  float* weightsStart = nullptr;
  CIntPair overlap;
  ASSERT_TRUE(kernel.ClipToTarget(targetStart, weightsStart, overlap, CIntPair(0, 0)));
  kernel.Accumulate(targetStart, weightsStart, overlap, 1000.0f);
  // 33000 - 65536, 33767 - 65536, and -2 + 1000.
  EXPECT_EQ(SheetValues(target), (std::vector<short>{-32536, -31769, 998}));
}

TEST(KernelCopy, TheCopyOwnsItsWeightsAndSharesTheTarget) {
  CSheet<short> target;
  CProbeKernel original(&target);
  original.SetWeights(2, 1, {0.25f, 0.75f});
  CProbeKernel copy(original);
  // Changed after the copy was made, so a shared weight buffer would show up as 9 in the copy.
  original.Weights().GetElements()[0] = 9.0f;
  EXPECT_EQ(copy.Weights().GetWidth(), 2);
  EXPECT_EQ(copy.Weights().GetElements()[0], 0.25f);
  EXPECT_EQ(copy.Weights().GetElements()[1], 0.75f);
  EXPECT_EQ(copy.Target(), &target);

  CSheet<short> otherTarget;
  CProbeKernel assigned(&otherTarget);
  // A different shape and target beforehand prove that assignment replaces the dimensions and the
  // target pointer along with the values.
  assigned.SetWeights(1, 3, {1.0f, 2.0f, 3.0f});
  assigned = copy;
  EXPECT_EQ(assigned.Target(), &target);
  EXPECT_EQ(assigned.Weights().GetWidth(), 2);
  EXPECT_EQ(assigned.Weights().GetHeight(), 1);
  EXPECT_EQ(assigned.Weights().GetElements()[1], 0.75f);

  // The reference hides the self-assignment from compiler warnings. An assignment that released
  // its own weights before reading the source would lose the 0.25.
  CProbeKernel& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.Weights().GetElements()[0], 0.25f);
}

}  // namespace
