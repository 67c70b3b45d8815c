// The wall kernel: its disc, its geometry, and its scan.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shadow/kernels/kernel_test_support.h"

namespace {

// Checks the weights against a circle test in whole numbers, which has no rounding of its own, and
// against cell counts written out as literals.
TEST(KernelWallDisc, CellsInsideTheCircleShareTheWeightEqually) {
  struct Case {
    int blur;
    int n;
    int cells;
  };
  // An even blur must give the same disc as the next odd one. For n = 7, three cells drop out at
  // each corner, so 49 - 12 = 37 remain.
  const Case cases[] = {{0, 1, 1},    {1, 1, 1},    {2, 3, 9},    {3, 3, 9},     {4, 5, 21},
                        {5, 5, 21},   {6, 7, 37},   {7, 7, 37},   {8, 9, 69},    {9, 9, 69},
                        {14, 15, 177}, {15, 15, 177}, {30, 31, 749}, {31, 31, 749}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blur " << c.blur);
    CSheet<short> target;
    CWallProbe kernel(1.0f, c.blur, CIntPair(0, 0), &target);
    CSheet<float>& weights = kernel.Weights();
    // These are fatal assertions because the loops below index the elements by c.n; a smaller
    // sheet would be read past its end.
    ASSERT_EQ(weights.GetWidth(), c.n);
    ASSERT_EQ(weights.GetHeight(), c.n);
    // Divided in double and then rounded to float. The comparison below is exact, so the kernel's
    // normalisation has to arrive at the same float.
    const float share = static_cast<float>(1.0 / c.cells);
    int inside = 0;
    for (int j = 0; j < c.n; ++j) {
      for (int i = 0; i < c.n; ++i) {
        // The cell's centre lies strictly inside the circle of diameter n:
        // (2i + 1 - n)^2 + (2j + 1 - n)^2 < n^2, in whole numbers.
        const int dx = 2 * i + 1 - c.n;
        const int dy = 2 * j + 1 - c.n;
        // Equality cannot occur: for odd n both dx and dy are even, so their squares add up to an
        // even number, while n * n is odd.
        const bool expectInside = dx * dx + dy * dy < c.n * c.n;
        const float w = weights.GetElements()[j * c.n + i];
        EXPECT_EQ(w, expectInside ? share : 0.0f) << "cell " << i << ", " << j;
        inside += w != 0.0f;
      }
    }
    EXPECT_EQ(inside, c.cells);
  }
}

// The object is 20 x 10 at (100, 200). With blur 4 and offset (-32, 32), n is 5: the size grows by
// 4 to 24 x 14, and the position becomes 100 - 32 - 2 = 66 and 200 + 32 - 2 = 230.
TEST(KernelWallGeometry, ShadowRectangleGrowsByTheDiscAndMovesByTheOffset) {
  struct Case {
    int blur;
    CIntPair offset;
    CIntPair widHei;
    CIntPair position;
  };
  const Case cases[] = {
      {7, CIntPair(10, 10), CIntPair(26, 16), CIntPair(107, 207)},
      {0, CIntPair(0, 0), CIntPair(20, 10), CIntPair(100, 200)},
      {0, CIntPair(-3, 4), CIntPair(20, 10), CIntPair(97, 204)},
      {4, CIntPair(-32, 32), CIntPair(24, 14), CIntPair(66, 230)},
      {31, CIntPair(0, 0), CIntPair(50, 40), CIntPair(85, 185)},
  };
  std::vector<unsigned char> pixels = MakeSolidPixmap(20, 10, 255);
  CAlphaChannel object(pixels.data(), CIntPair(20, 10), CIntPair(100, 200));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blur " << c.blur << " offset " << c.offset.x << "," << c.offset.y);
    // The sheet is never given a size: the rectangle depends on the weights, the offset and the
    // object alone.
    CSheet<short> target;
    CKernelWall kernel(0.5f, c.blur, c.offset, &target);
    CIntPair widHei(-1, -1);
    CIntPair position(-1, -1);
    kernel.GetShadowRect(widHei, position, object);
    EXPECT_EQ(widHei, c.widHei);
    EXPECT_EQ(position, c.position);
  }
}

// An offset of -10 under n = 7 gives shift 3 + 10 = 13 and size 100 - 6 - 7 = 87, so the object
// starts at 13 and ends exactly at the area's edge. The same offset to the right leaves it at 0.
TEST(KernelWallGeometry, FitObjectLeavesRoomForTheBlurAndTheOffset) {
  struct Case {
    CIntPair area;
    int blur;
    CIntPair offset;
    CIntPair size;
    CIntPair offsetInArea;
  };
  const Case cases[] = {
      {CIntPair(100, 50), 7, CIntPair(10, 10), CIntPair(87, 37), CIntPair(0, 0)},
      {CIntPair(100, 50), 7, CIntPair(-10, 5), CIntPair(87, 42), CIntPair(13, 0)},
      {CIntPair(100, 50), 7, CIntPair(0, 0), CIntPair(94, 44), CIntPair(3, 3)},
      {CIntPair(100, 50), 0, CIntPair(0, 0), CIntPair(100, 50), CIntPair(0, 0)},
      {CIntPair(100, 50), 6, CIntPair(2, -2), CIntPair(94, 44), CIntPair(1, 5)},
      // No more room than the margins: the size is 1 and the offset is
      // limited by the area minus the size.
      {CIntPair(13, 6), 7, CIntPair(0, 0), CIntPair(7, 1), CIntPair(3, 3)},
      {CIntPair(100, 0), 7, CIntPair(0, 0), CIntPair(94, 1), CIntPair(3, -1)},
      {CIntPair(0, 0), 7, CIntPair(-10, -10), CIntPair(1, 1), CIntPair(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area.x << "x" << c.area.y << " blur " << c.blur << " offset "
                                    << c.offset.x << "," << c.offset.y);
    // A null target will do, since FitObject reads just the weights' size and the offset.
    CKernelWall kernel(0.5f, c.blur, c.offset, nullptr);
    // The start value -7 appears in no expected result, whereas -1 does, so an output left
    // unwritten is noticed.
    CIntPair size(-7, -7);
    CIntPair offset(-7, -7);
    kernel.FitObject(size, offset, c.area);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(offset, c.offsetInArea);
  }
}

// GetShadowRect and Begin have to agree on the margin. Here n is 5, so the rectangle starts at (-5
// - 7 - 2, 8 + 3 - 2) = (-14, 9), and Begin leads from there back to (0, 0).
TEST(KernelWallScan, TheFirstPixelLandsAtTheShadowRectanglesOrigin) {
  std::vector<unsigned char> pixels = MakeSolidPixmap(4, 3, 255);
  CAlphaChannel object(pixels.data(), CIntPair(4, 3), CIntPair(-5, 8));
  CSheet<short> target;
  CWallProbe kernel(1.0f, 5, CIntPair(-7, 3), &target);
  CIntPair widHei;
  CIntPair position;
  kernel.GetShadowRect(widHei, position, object);
  kernel.Begin(position, object.GetPosition());
  EXPECT_EQ(kernel.Placement(), CIntPair(0, 0));
  kernel.NextPixel();
  kernel.NextPixel();
  EXPECT_EQ(kernel.Placement(), CIntPair(2, 0));
  // x returns to the row's start after two steps, while y moves on by one.
  kernel.NextRow();
  EXPECT_EQ(kernel.Placement(), CIntPair(0, 1));
  // The placement follows the offset from any shadow position.
  kernel.Begin(CIntPair(-10, 10), CIntPair(-5, 8));
  // This comes to (-4, -1): a placement may be negative, with the disc partly outside the target.
  EXPECT_EQ(kernel.Placement(), CIntPair(-5 + 10 - 7 - 2, 8 - 10 + 3 - 2));
}

TEST(KernelWallScan, AddCoverageWeighsByOpacityAndTruncates) {
  // 32767 x 0.5 = 16383.5, under a weight of 0.01: 163.835, truncated.
  CSheet<short> target;
  ClearSheet(target, 3, 3);
  CWallProbe kernel(0.5f, 2, CIntPair(0, 0), &target);
  kernel.SetWeights(3, 3, {0.0f, 0.0f, 0.0f, 0.0f, 0.01f, 0.0f, 0.0f, 0.0f, 1.0f});
  // Blur 2 gives n = 3 and a margin of 1, so the object at (1, 1) puts the kernel at (0, 0) and
  // its weights cover the 3 x 3 sheet exactly.
  kernel.Begin(CIntPair(0, 0), CIntPair(1, 1));
  kernel.AddCoverage(32767);
  EXPECT_EQ(SheetValues(target), (std::vector<short>{0, 0, 0, 0, 163, 0, 0, 0, 16383}));

  // Coverage 0 deposits nothing, wherever the kernel lies.
  kernel.AddCoverage(0);
  // The placement is now (-2, -2), where the kernel still overlaps the target in one cell.
  kernel.Begin(CIntPair(0, 0), CIntPair(-1, -1));
  kernel.AddCoverage(0);
  EXPECT_EQ(SheetValues(target), (std::vector<short>{0, 0, 0, 0, 163, 0, 0, 0, 16383}));
}

// Deposits wrap at 16 bits and do not saturate: 32767 + 32767 = 65534, which reads as -2 in a
// short. A faster or clamped accumulation would have to keep this result.
TEST(KernelWallScan, RepeatedFullCoverageWrapsToNegative) {
  CSheet<short> target;
  ClearSheet(target, 1, 1);
  CKernelWall kernel(1.0f, 0, CIntPair(0, 0), &target);
  kernel.Begin(CIntPair(0, 0), CIntPair(0, 0));
  kernel.AddCoverage(32767);
  EXPECT_EQ(target.GetElements()[0], 32767);
  kernel.AddCoverage(32767);
  EXPECT_EQ(target.GetElements()[0], -2);
}

// Slow reference, written the other way round from the kernel: every target
// element gathers, cell by cell, the truncated deposits of the object
// pixels whose shifted disc covers it.
std::vector<short> GatherWallShadow(const std::vector<int>& alphas, const CIntPair& objectWidHei,
                                    const CIntPair& objectPosition, const CIntPair& shadowWidHei,
                                    const CIntPair& shadowPosition, float opacity, int n, const CIntPair& offset) {
  // Counting the disc's cells first gives the share without using the kernel's own weights.
  int cells = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int dx = 2 * i + 1 - n;
      const int dy = 2 * j + 1 - n;
      cells += dx * dx + dy * dy < n * n;
    }
  const float share = static_cast<float>(1.0 / cells);
  std::vector<short> sheet(static_cast<size_t>(shadowWidHei.x) * shadowWidHei.y, 0);
  for (int ty = 0; ty < shadowWidHei.y; ++ty)
    for (int tx = 0; tx < shadowWidHei.x; ++tx) {
      // Unsigned arithmetic may wrap without harm: reducing the total to 16 bits at the end gives
      // the same value as wrapping after each deposit.
      unsigned sum = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const int dx = 2 * i + 1 - n;
          const int dy = 2 * j + 1 - n;
          if (dx * dx + dy * dy >= n * n) continue;
          // The object pixel whose disc cell (i, j) lands on (tx, ty).
          const int ox = shadowPosition.x + tx - offset.x + n / 2 - i - objectPosition.x;
          // This is the kernel's placement equation solved for the object pixel: ty =
          // objectPosition.y + oy - shadowPosition.y + offset.y - n / 2 + j.
          const int oy = shadowPosition.y + ty - offset.y + n / 2 - j - objectPosition.y;
          if (ox < 0 || oy < 0 || ox >= objectWidHei.x || oy >= objectWidHei.y) continue;
          // Widens an alpha to 15 bits: 255 * 257 = 65535 becomes 32767, and 128 becomes 16448.
          const int coverage = (alphas[oy * objectWidHei.x + ox] * 257) >> 1;
          if (coverage == 0) continue;
          // Rounded to float just as AddCoverage does it; keeping the double could change a
          // deposit that lies close to a whole number.
          const float weight = static_cast<float>(coverage * static_cast<double>(opacity));
          // Truncation comes before the sum. Two deposits of 163.8 add 326, whereas truncating
          // their sum would give 327.
          sum += static_cast<unsigned>(static_cast<double>(weight) * share);
        }
      // The low 16 bits, read as signed, match the wrapped value in the kernel's target.
      sheet[ty * shadowWidHei.x + tx] = static_cast<short>(sum & 0xFFFF);
    }
  return sheet;
}

// Runs the scattering kernel and the gathering reference over the same object and demands equal
// sheets, including targets that cut off part of the shadow.
TEST(KernelWallRender, MatchesAGatheredReference) {
  const CIntPair widHei(4, 3);
  // The extremes 0 and 255 are joined by 1, whose coverage is just 128, so that small truncated
  // deposits take part as well.
  const std::vector<int> alphas = {0, 255, 128, 0,  //
                                   64, 255, 255, 1,  //
                                   0, 200, 0, 30};
  struct Case {
    const char* name;
    int blur;
    CIntPair offset;
    float opacity;
    CIntPair shadowPosition;  // relative to the shadow rectangle
    CIntPair shadowWidHei;    // 0 x 0: the shadow rectangle's size
  };
  // A shadowPosition of (2, 3) starts the target inside the rectangle and loses deposits on the
  // left and top; (-2, 1) with a size of 4 x 3 also loses those on the right and at the bottom.
  const Case cases[] = {
      {"blur 0 moves the silhouette", 0, CIntPair(2, 1), 0.5f, CIntPair(0, 0), CIntPair(0, 0)},
      {"3 x 3 disc", 3, CIntPair(1, -1), 1.0f, CIntPair(0, 0), CIntPair(0, 0)},
      {"5 x 5 disc", 4, CIntPair(-3, 2), 0.75f, CIntPair(0, 0), CIntPair(0, 0)},
      {"target cut on the left and top", 4, CIntPair(0, 0), 1.0f, CIntPair(2, 3), CIntPair(0, 0)},
      {"target smaller than the shadow", 6, CIntPair(5, 5), 1.0f, CIntPair(-2, 1), CIntPair(4, 3)},
  };
  // The colour bytes hold 0x77 instead of 0, so reading a byte other than the fourth as alpha
  // would change the result.
  std::vector<unsigned char> pixels(widHei.x * widHei.y * 4, 0x77);
  for (size_t i = 0; i < alphas.size(); ++i) pixels[i * 4 + 3] = static_cast<unsigned char>(alphas[i]);
  const CIntPair objectPosition(30, -4);
  CAlphaChannel object(pixels.data(), widHei, objectPosition);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSheet<short> target;
    CKernelWall kernel(c.opacity, c.blur, c.offset, &target);
    CIntPair rectWidHei;
    CIntPair rectPosition;
    kernel.GetShadowRect(rectWidHei, rectPosition, object);
    const CIntPair shadowWidHei = c.shadowWidHei == CIntPair(0, 0) ? rectWidHei : c.shadowWidHei;
    const CIntPair shadowPosition(rectPosition.x + c.shadowPosition.x, rectPosition.y + c.shadowPosition.y);
    // The size is known only after GetShadowRect, so the sheet is sized after the kernel has taken
    // its address, but before the scan deposits into it.
    ClearSheet(target, shadowWidHei.x, shadowWidHei.y);
    ScanView(kernel, object, shadowPosition);
    EXPECT_EQ(SheetValues(target), GatherWallShadow(alphas, widHei, objectPosition, shadowWidHei, shadowPosition,
                                                    c.opacity, c.blur | 1, c.offset));
  }
}

// The alpha of 0 belongs to the object's lower left pixel, so its target cell at (1, 2) stays 0.
TEST(KernelWallRender, BlurZeroIsTheMovedSilhouetteTimesTheOpacity) {
  // By hand: coverage 32767, 16448, 8224 at opacity 0.5 deposit 16383,
  // 8224, 4112, one pixel right and one down of the object.
  std::vector<unsigned char> pixels = MakePixmap(2, 2, {255, 128, 0, 64});
  CAlphaChannel object(pixels.data(), CIntPair(2, 2), CIntPair(0, 0));
  CSheet<short> target;
  ClearSheet(target, 3, 3);
  CKernelWall kernel(0.5f, 0, CIntPair(1, 1), &target);
  ScanView(kernel, object, CIntPair(0, 0));
  EXPECT_EQ(SheetValues(target), (std::vector<short>{0, 0, 0,  //
                                                     0, 16383, 8224,  //
                                                     0, 0, 4112}));
}

// One kernel scans the object into whole; a second one and its clone share the same scan into
// split. The sheets agree only if the clone carries the complete scan state and deposits into the
// same target.
TEST(KernelWallClone, ACloneTakenMidScanContinuesAndOwnsItsWeights) {
  std::vector<unsigned char> pixels = MakePixmap(3, 3, {255, 10, 200, 90, 0, 255, 30, 128, 255});
  CAlphaChannel object(pixels.data(), CIntPair(3, 3), CIntPair(2, 2));
  CSheet<short> whole;
  ClearSheet(whole, 12, 12);
  CKernelWall reference(0.8f, 5, CIntPair(3, -1), &whole);
  ScanView(reference, object, CIntPair(0, 0));

  CSheet<short> split;
  ClearSheet(split, 12, 12);
  CKernelWall first(0.8f, 5, CIntPair(3, -1), &split);
  const CIntPair steps = object.GetSteps();
  const unsigned char* alpha = object.GetFirstAlpha();
  first.Begin(CIntPair(0, 0), object.GetPosition());
  std::unique_ptr<CKernel> clone;
  // The scan is written out by hand because the kernel has to change in the middle of a row.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Switch kernels after the second row's first pixel.
      if (y == 1 && x == 1) clone.reset(first.Clone());
      CKernel& kernel = clone ? *clone : static_cast<CKernel&>(first);
      kernel.AddCoverage(static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(alpha[y * steps.y + x * steps.x])));
      kernel.NextPixel();
    }
    (clone ? *clone : static_cast<CKernel&>(first)).NextRow();
  }
  EXPECT_EQ(SheetValues(split), SheetValues(whole));
  EXPECT_NE(dynamic_cast<CKernelWall*>(clone.get()), nullptr);

  // Assignment copies the scan state and the parameters as well.
  CSheet<short> other;
  // Begins with a 1 x 1 kernel and another opacity, so weights that were not copied show up in the
  // width check.
  CWallProbe assigned(0.1f, 0, CIntPair(0, 0), &other);
  CWallProbe source(0.8f, 5, CIntPair(3, -1), &split);
  source.Begin(CIntPair(1, 1), CIntPair(4, 4));
  // Moves from (4, 0) to (4, 1), so that the copied placement differs from the one Begin set.
  source.NextRow();
  assigned = source;
  EXPECT_EQ(assigned.Placement(), source.Placement());
  EXPECT_EQ(assigned.Weights().GetWidth(), 5);
  // Element 12 is row 2, column 2, the centre of the 5 x 5 disc, which has 21 cells.
  EXPECT_EQ(assigned.Weights().GetElements()[12], static_cast<float>(1.0 / 21));
}

}  // namespace
