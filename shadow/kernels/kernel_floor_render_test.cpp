// Floor shadows rendered through the scan protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shadow/kernels/kernel_test_support.h"

namespace {

const double TEST_PI = 3.14159265358979323846;

// max(0, 1 - rho / 3.5) normalised to 1: the 7 x 7 row kernel of a row half
// a pixel above the floor, without blur, at full scale.
std::vector<double> SevenWideCone() {
  std::vector<double> cone(49);
  double total = 0.0;
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i) {
      const double rho = std::hypot(i - 3.0, j - 3.0);
      cone[j * 7 + i] = rho < 3.5 ? 1.0 - rho / 3.5 : 0.0;
      total += cone[j * 7 + i];
    }
  for (double& c : cone) c /= total;
  return cone;
}

TEST(KernelFloorRender, AOnePixelRowCastsTheUpperHalfOfItsCone) {
  // A 3 x 1 object at (10, 20), one opaque pixel at x 11. Floor line at
  // y 21; the shadow pixmap is 11 x 5 at (6, 16), the kernel's centre lands
  // on (11, 20), that is pixmap (5, 4), and the cone's rows below the floor
  // line fall outside the pixmap.
  std::vector<unsigned char> pixels = MakePixmap(3, 1, {0, 255, 0});
  CAlphaChannel object(pixels.data(), CIntPair(3, 1), CIntPair(10, 20));
  CSheet<short> target;
  CKernelFloor kernel(0.5f, 0, 0, 1.0f, &target, object, 1.0f);
  CIntPair widHei;
  CIntPair position;
  kernel.GetShadowRect(widHei, position, object);
  ASSERT_EQ(widHei, CIntPair(11, 5));
  ASSERT_EQ(position, CIntPair(6, 16));
  ClearSheet(target, widHei.x, widHei.y);
  ScanView(kernel, object, position);

  const std::vector<double> cone = SevenWideCone();
  const std::vector<short> sheet = SheetValues(target);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 11; ++x) {
      const int i = x - 2;
      const int j = y - 1;
      double expected = 0.0;
      if (i >= 0 && i < 7 && j >= 0 && j < 7) expected = std::trunc(16383.5 * cone[j * 7 + i]);
      // The cone here is worked out in double; the kernel's weights are
      // floats, so a truncation may fall one lower or higher.
      EXPECT_NEAR(sheet[y * 11 + x], expected, 1.0) << "pixel " << x << ", " << y;
    }
  EXPECT_EQ(sheet[4 * 11 + 5], std::trunc(16383.5 * cone[3 * 7 + 3]));
}

TEST(KernelFloorRender, EachRowsShadowCentresOnItsSlantedPosition) {
  struct Case {
    int angle;
    float scale;
    int blur;
    int objectHeight;
    int row;
  };
  const Case cases[] = {
      {0, 1.0f, 0, 1, 0},    {45, 1.0f, 7, 8, 0},     {-30, 0.5f, 10, 12, 5},
      {20, 0.75f, 31, 12, 0}, {-45, 0.5f, 3, 20, 2},   {10, 1.0f, 15, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scale << " blur " << c.blur
                                    << " row " << c.row << " of " << c.objectHeight);
    const CIntPair objectPosition(100, 50);
    std::vector<unsigned char> pixels = MakeSolidPixmap(5, c.objectHeight, 0);
    pixels[(c.row * 5 + 2) * 4 + 3] = 255;
    CAlphaChannel object(pixels.data(), CIntPair(5, c.objectHeight), objectPosition);
    CSheet<short> target;
    ClearSheet(target, 250, 120);
    CKernelFloor kernel(1.0f, c.blur, c.angle, c.scale, &target, object, 1.0f);
    ScanView(kernel, object, CIntPair(0, 0));

    double total = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    const std::vector<short> sheet = SheetValues(target);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 250; ++x) {
        const double v = sheet[y * 250 + x];
        ASSERT_GE(v, 0.0);
        total += v;
        sumX += v * x;
        sumY += v * y;
      }
    // The row's centre lies D above the floor line; its shadow D x scale
    // above it, moved sideways by that height times tan(angle).
    const double floorLine = objectPosition.y + c.objectHeight - 0.5;
    const double shadowHeight = (floorLine - (objectPosition.y + c.row)) * c.scale;
    const double expectedX = objectPosition.x + 2 + std::tan(c.angle * TEST_PI / 180.0) * shadowHeight;
    const double expectedY = floorLine - shadowHeight;
    // The weights' box does not widen for the slant, so a steep cone loses
    // a little of its far sides; a misplaced row would be off by half a
    // pixel or more.
    EXPECT_NEAR(sumX / total, expectedX, 0.2);
    EXPECT_NEAR(sumY / total, expectedY, 0.1);
    // The row's weights add up to the scale; truncation loses under 1 per cell.
    EXPECT_LE(total, 16383.5 * 2 * c.scale);
    EXPECT_GE(total, 32767.0 * c.scale - 1200.0);
  }
}

TEST(KernelFloorRender, SquashedRowsStillAddUpToTheOpacity) {
  // At scale 0.5 two object rows fall into each shadow row, each with
  // weights that add up to 0.5: inside the shadow of a solid object the sum
  // is full coverage times the opacity, less the truncations.
  std::vector<unsigned char> pixels = MakeSolidPixmap(40, 20, 255);
  CAlphaChannel object(pixels.data(), CIntPair(40, 20), CIntPair(0, 0));
  CSheet<short> target;
  CKernelFloor kernel(0.9f, 0, 0, 0.5f, &target, object, 1.0f);
  CIntPair widHei;
  CIntPair position;
  kernel.GetShadowRect(widHei, position, object);
  ASSERT_EQ(widHei, CIntPair(48, 12));
  ASSERT_EQ(position, CIntPair(-4, 8));
  ClearSheet(target, widHei.x, widHei.y);
  ScanView(kernel, object, position);
  const double full = 32767 * 0.9;
  for (int y = 12 - 8; y < 18 - 8; ++y)
    for (int x = 10; x < 30; ++x) {
      const short v = target.GetElements()[y * widHei.x + x + 4];
      EXPECT_LE(v, full) << "pixel " << x << ", " << y;
      EXPECT_GE(v, full * 0.99) << "pixel " << x << ", " << y;
    }
}

TEST(KernelFloorRender, RowsAtOrBelowTheFloorLineCastNothing) {
  struct Case {
    const char* name;
    float baseline;
    int firstFilledRow;
    int lastFilledRow;
    bool casts;
  };
  const Case cases[] = {
      {"floor at the top", 0.0f, 0, 9, false},
      {"lower half under a floor half way", 0.5f, 5, 9, false},
      {"the last row above a floor half way", 0.5f, 4, 4, true},
      {"the bottom row above a floor at the bottom", 1.0f, 9, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> pixels = MakeSolidPixmap(6, 10, 0);
    for (int y = c.firstFilledRow; y <= c.lastFilledRow; ++y)
      for (int x = 0; x < 6; ++x) pixels[(y * 6 + x) * 4 + 3] = 255;
    CAlphaChannel object(pixels.data(), CIntPair(6, 10), CIntPair(20, 20));
    CSheet<short> target;
    ClearSheet(target, 60, 60);
    CKernelFloor kernel(1.0f, 7, 20, 1.0f, &target, object, c.baseline);
    ScanView(kernel, object, CIntPair(0, 0));
    int deposited = 0;
    for (short v : SheetValues(target)) deposited += v != 0;
    EXPECT_EQ(deposited > 0, c.casts);
  }
}

TEST(KernelFloorClone, ACloneTakenMidScanContinuesFromTheSameRowAndPixel) {
  std::vector<unsigned char> pixels = MakePixmap(4, 4, {255, 0, 40, 255,  //
                                                        128, 255, 255, 0,  //
                                                        0, 90, 200, 255,  //
                                                        255, 255, 0, 10});
  CAlphaChannel object(pixels.data(), CIntPair(4, 4), CIntPair(3, 2));
  CSheet<short> whole;
  ClearSheet(whole, 30, 20);
  CKernelFloor reference(0.7f, 9, -25, 0.6f, &whole, object, 0.9f);
  ScanView(reference, object, CIntPair(-5, -3));

  CSheet<short> split;
  ClearSheet(split, 30, 20);
  CKernelFloor first(0.7f, 9, -25, 0.6f, &split, object, 0.9f);
  std::unique_ptr<CKernel> clone;
  const CIntPair steps = object.GetSteps();
  const unsigned char* alpha = object.GetFirstAlpha();
  first.Begin(CIntPair(-5, -3), object.GetPosition());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (y == 1 && x == 2) clone.reset(first.Clone());
      CKernel& kernel = clone ? *clone : static_cast<CKernel&>(first);
      kernel.AddCoverage(static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(alpha[y * steps.y + x * steps.x])));
      kernel.NextPixel();
    }
    (clone ? *clone : static_cast<CKernel&>(first)).NextRow();
  }
  EXPECT_NE(dynamic_cast<CKernelFloor*>(clone.get()), nullptr);
  EXPECT_EQ(SheetValues(split), SheetValues(whole));

  // Assignment takes over the scan as well: finish a scan with a kernel of
  // other parameters that was assigned from one stopped after row 2.
  CSheet<short> assignedSheet;
  ClearSheet(assignedSheet, 30, 20);
  CKernelFloor stopped(0.7f, 9, -25, 0.6f, &assignedSheet, object, 0.9f);
  CKernelFloor other(0.1f, 0, 45, 1.0f, &whole, object, 0.1f);
  stopped.Begin(CIntPair(-5, -3), object.GetPosition());
  for (int y = 0; y < 4; ++y) {
    CKernelFloor& kernel = y < 2 ? stopped : other;
    if (y == 2) other = stopped;
    for (int x = 0; x < 4; ++x) {
      kernel.AddCoverage(static_cast<unsigned short>(CAlphaChannel::AlphaToCoverage(alpha[y * steps.y + x * steps.x])));
      kernel.NextPixel();
    }
    kernel.NextRow();
  }
  EXPECT_EQ(SheetValues(assignedSheet), SheetValues(split));
}

}  // namespace
