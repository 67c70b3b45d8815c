// The floor kernel: its angle, floor line, geometry and row kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "shadow/kernels/kernel_test_support.h"
#include "shadow/raster/component_error.h"

namespace {

std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The 20 x 10 solid object at (100, 200) of the geometry cases.
struct SolidObject {
  std::vector<unsigned char> pixels = MakeSolidPixmap(20, 10, 255);
  CAlphaChannel view{pixels.data(), CIntPair(20, 10), CIntPair(100, 200)};
};

TEST(KernelFloorAngle, TheTangentIsHeldAsAFloat) {
  SolidObject object;
  struct Case {
    int angle;
    std::uint32_t bits;
  };
  // +-45 degrees keep one unit in the last place above 1: 1.0000001.
  const Case cases[] = {{0, 0x00000000u}, {45, 0x3F800001u}, {-45, 0xBF800001u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    CFloorProbe kernel(0.5f, 7, c.angle, 1.0f, nullptr, object.view, 1.0f);
    EXPECT_EQ(Bits(kernel.TanAngle()), c.bits);
  }
  CFloorProbe at45(0.5f, 7, 45, 1.0f, nullptr, object.view, 1.0f);
  EXPECT_EQ(at45.TanAngle(), 1.0000001f);
}

TEST(KernelFloorLine, LiesTheBaselineFractionBelowTheTop) {
  struct Case {
    int height;
    float baseline;
    int rowsAbove;
  };
  const Case cases[] = {{10, 1.0f, 10}, {10, 0.5f, 5}, {10, 0.0f, 0}, {7, 0.5f, 4},
                        {3, 0.5f, 2},   {9, 0.25f, 2}, {0, 1.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " baseline " << c.baseline);
    // At least one pixel's memory, so that a height of 0 is still a view.
    std::vector<unsigned char> pixels = MakeSolidPixmap(4, c.height > 0 ? c.height : 1, 255);
    CAlphaChannel view(pixels.data(), CIntPair(4, c.height), CIntPair(-3, 40));
    CFloorProbe kernel(0.5f, 7, 0, 1.0f, nullptr, view, c.baseline);
    EXPECT_EQ(kernel.HeightAboveFloor(), c.rowsAbove);
    EXPECT_EQ(kernel.FloorY(), 40 + c.rowsAbove);
  }
}

TEST(KernelFloorGeometry, ShadowRectangleEndsJustAboveTheFloorLine) {
  struct Case {
    const char* name;
    int blur;
    int angle;
    float scale;
    float baseline;
    CIntPair widHei;
    CIntPair position;
  };
  const Case cases[] = {
      {"upright", 7, 0, 0.5f, 1.0f, CIntPair(34, 9), CIntPair(93, 201)},
      {"leaning right", 7, 30, 0.5f, 1.0f, CIntPair(37, 9), CIntPair(93, 201)},
      {"leaning left", 7, -30, 0.5f, 1.0f, CIntPair(37, 9), CIntPair(90, 201)},
      {"floor at the top", 7, 0, 0.5f, 0.0f, CIntPair(34, 4), CIntPair(93, 196)},
      {"floor half way", 7, 0, 0.5f, 0.5f, CIntPair(34, 7), CIntPair(93, 198)},
      {"no blur, full scale", 0, 0, 1.0f, 1.0f, CIntPair(28, 14), CIntPair(96, 196)},
      // Overhang 9 x 1.0000001 rounds up to 10.
      {"leaning right at 45", 0, 45, 1.0f, 1.0f, CIntPair(38, 14), CIntPair(96, 196)},
  };
  SolidObject object;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKernelFloor kernel(0.5f, c.blur, c.angle, c.scale, nullptr, object.view, c.baseline);
    CIntPair widHei(-1, -1);
    CIntPair position(-1, -1);
    kernel.GetShadowRect(widHei, position, object.view);
    EXPECT_EQ(widHei, c.widHei);
    EXPECT_EQ(position, c.position);
  }
}

TEST(KernelFloorOverhang, FollowsTheObjectsPixelsOnTheShadowsSide) {
  const float t30 = CFloorProbe(0.5f, 7, 30, 1.0f, nullptr, SolidObject().view, 1.0f).TanAngle();
  // 10 x 20 objects: solid; with only the left (or right) half filled in
  // the top three rows; empty. Leaning right is measured from the right.
  std::vector<unsigned char> solid = MakeSolidPixmap(20, 10, 255);
  std::vector<unsigned char> leftTop = MakeSolidPixmap(20, 10, 255);
  std::vector<unsigned char> rightTop = MakeSolidPixmap(20, 10, 255);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) {
      leftTop[(y * 20 + 10 + x) * 4 + 3] = 0;
      rightTop[(y * 20 + x) * 4 + 3] = 0;
    }
  std::vector<unsigned char> empty = MakeSolidPixmap(20, 10, 0);
  struct Case {
    const char* name;
    const std::vector<unsigned char>* pixels;
    int inverted;
    int angle;
    int rows;
    int scanned;
    float overhang;
  };
  const Case cases[] = {
      // After one row: 9 x tan(30).
      {"solid, leaning right", &solid, 0, 30, 10, 1, static_cast<float>(9 * static_cast<double>(t30))},
      {"solid, leaning left", &solid, 0, -30, 10, 1, static_cast<float>(-9 * static_cast<double>(t30))},
      // Rows 0-2 are empty over the 6, 5 and 5 pixels visited; row 3 is hit.
      {"top rows empty on the right", &leftTop, 0, 30, 10, 4, static_cast<float>(6 * static_cast<double>(t30))},
      {"top rows empty on the left", &rightTop, 0, -30, 10, 4,
       static_cast<float>(-6 * static_cast<double>(t30))},
      // The empty top rows lie away from the shadow: one row decides.
      {"top rows empty away from the shadow", &leftTop, 0, -30, 10, 1,
       static_cast<float>(-9 * static_cast<double>(t30))},
      {"empty object", &empty, 0, 30, 10, 10, 0.0f},
      {"inverted: 255 is empty", &solid, 1, 30, 10, 10, 0.0f},
      {"inverted: 0 is filled", &empty, 1, 30, 10, 1, static_cast<float>(9 * static_cast<double>(t30))},
      {"no angle scans nothing", &solid, 0, 0, 10, 0, 0.0f},
      {"no rows scan nothing", &solid, 0, 30, 0, 0, 0.0f},
      // 1 x tan(10) truncates to no pixel at all.
      {"one row too short to reach", &solid, 0, 10, 1, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> pixels = *c.pixels;
    CAlphaChannel view(pixels.data(), CIntPair(20, 10), CIntPair(0, 0), c.inverted, 0);
    CFloorProbe kernel(0.5f, 7, c.angle, 1.0f, nullptr, view, 1.0f);
    float overhang = -99.0f;
    EXPECT_EQ(kernel.MeasureOverhang(overhang, view, c.rows, kernel.TanAngle()), c.scanned);
    EXPECT_EQ(overhang, c.overhang);
  }
  EXPECT_FLOAT_EQ(static_cast<float>(9 * static_cast<double>(t30)), 5.1961527f);
}

TEST(KernelFloorOverhang, BottomUpRowsAreScannedTopRowFirst) {
  // Leaning right, the scan reaches 3, 2 and 1 pixels in from the right
  // end of the rows, top row first, and meets a filled pixel only in the
  // bottom row; read in memory order it would stop at once.
  std::vector<unsigned char> pixels = MakePixmap(6, 3, {255, 0, 0, 0, 0, 0,  //
                                                        0, 0, 0, 0, 0, 0,  //
                                                        255, 255, 255, 255, 255, 255});
  // The same picture stored bottom row first.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < 3; ++y) std::memcpy(&flipped[(2 - y) * 24], &pixels[y * 24], 24);
  CAlphaChannel topDown(pixels.data(), CIntPair(6, 3), CIntPair(0, 0), 0, 0);
  CAlphaChannel bottomUp(flipped.data(), CIntPair(6, 3), CIntPair(0, 0), 0, 1);
  for (const CAlphaChannel* view : {&topDown, &bottomUp}) {
    CFloorProbe kernel(0.5f, 7, 45, 1.0f, nullptr, *view, 1.0f);
    float overhang = 0.0f;
    EXPECT_EQ(kernel.MeasureOverhang(overhang, *view, 3, kernel.TanAngle()), 3);
    EXPECT_EQ(overhang, 0.0f);
  }
}

// A floor kernel whose overhang a test sets, to check the extent's rounding.
class CFixedOverhangFloor : public CKernelFloor {
 public:
  CFixedOverhangFloor(float overhang, const CAlphaChannel& object)
      : CKernelFloor(0.5f, 6, 0, 1.0f, nullptr, object, 1.0f), m_fixed(overhang) {}
  int MeasureOverhang(float& overhang, const CAlphaChannel&, int, float) const override {
    overhang = m_fixed;
    return 0;
  }

 private:
  float m_fixed;
};

TEST(KernelFloorGeometry, HorizontalExtentRoundsTheOverhangAwayFromTheObject) {
  struct Case {
    float overhang;
    int left;
    int right;
  };
  // Margin (6 + 8) / 2 = 7 around an object from x 100 to 120.
  const Case cases[] = {{0.0f, 93, 127},   {2.598f, 93, 130}, {3.0f, 93, 130},
                        {-2.598f, 90, 127}, {-3.0f, 89, 127}, {-0.4f, 93, 127}};
  SolidObject object;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "overhang " << c.overhang);
    CFixedOverhangFloor kernel(c.overhang, object.view);
    int left = 0;
    int right = 0;
    kernel.GetHorizontalExtent(left, right, object.view);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(KernelFloorGeometry, FitObjectMakesRoomForTheLeanAndTheMargin) {
  struct Case {
    CIntPair area;
    int blur;
    int angle;
    float scale;
    float baseline;
    CIntPair size;
    CIntPair offset;
  };
  const Case cases[] = {
      {CIntPair(100, 50), 7, 0, 1.0f, 1.0f, CIntPair(97, 49), CIntPair(0, 0)},
      {CIntPair(100, 50), 7, -45, 1.0f, 1.0f, CIntPair(63, 32), CIntPair(36, 9)},
      // The lean is 51: the tangent lies just above 1.
      {CIntPair(100, 50), 7, 45, 1.0f, 1.0f, CIntPair(63, 32), CIntPair(0, 9)},
      {CIntPair(100, 0), 7, 0, 1.0f, 1.0f, CIntPair(97, 1), CIntPair(0, -1)},
      {CIntPair(200, 100), 0, -30, 0.5f, 0.5f, CIntPair(184, 92), CIntPair(15, 4)},
      {CIntPair(4, 4), 31, 0, 1.0f, 1.0f, CIntPair(1, 1), CIntPair(0, 3)},
      // An area without width: the unit size, centred vertically.
      {CIntPair(0, 50), 7, 0, 1.0f, 1.0f, CIntPair(1, 1), CIntPair(-1, 25)},
      {CIntPair(0, 50), 7, 45, 1.0f, 1.0f, CIntPair(1, 1), CIntPair(-1, 25)},
  };
  SolidObject object;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area.x << "x" << c.area.y << " angle " << c.angle);
    CKernelFloor kernel(0.5f, c.blur, c.angle, c.scale, nullptr, object.view, c.baseline);
    CIntPair size(-7, -7);
    CIntPair offset(-7, -7);
    kernel.FitObject(size, offset, c.area);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(offset, c.offset);
  }
}

TEST(KernelFloorRowKernel, JustAboveTheFloorTheConeIsSevenWide) {
  // One row, baseline 1: the row's centre lies 0.5 above the floor line,
  // on whole pixels, so there is no sub-pixel remainder.
  std::vector<unsigned char> pixels = MakeSolidPixmap(1, 1, 255);
  CAlphaChannel view(pixels.data(), CIntPair(1, 1), CIntPair(5, 5));
  CSheet<short> target;
  CFloorProbe kernel(1.0f, 0, 0, 1.0f, &target, view, 1.0f);
  kernel.Begin(CIntPair(0, 0), view.GetPosition());
  CSheet<float>& weights = kernel.Weights();
  ASSERT_EQ(weights.GetWidth(), 7);
  ASSERT_EQ(weights.GetHeight(), 7);

  // max(0, 1 - rho / 3.5), normalised to 1, rho the distance from the centre.
  double cone[49];
  double total = 0.0;
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i) {
      const double rho = std::hypot(i - 3.0, j - 3.0);
      cone[j * 7 + i] = rho < 3.5 ? 1.0 - rho / 3.5 : 0.0;
      total += cone[j * 7 + i];
    }
  int nonZero = 0;
  double sum = 0.0;
  float largest = 0.0f;
  for (int k = 0; k < 49; ++k) {
    const float w = weights.GetElements()[k];
    EXPECT_NEAR(w, cone[k] / total, 1e-7) << "weight " << k;
    nonZero += w != 0.0f;
    sum += w;
    if (w > largest) largest = w;
  }
  EXPECT_EQ(nonZero, 37);
  EXPECT_NEAR(weights.GetElements()[3 * 7 + 3], 0.0772, 0.00005);
  EXPECT_EQ(largest, weights.GetElements()[3 * 7 + 3]);
  EXPECT_NEAR(sum, 1.0, 1e-6);
  // Half a pixel above the floor, the row's shadow is the row itself: the
  // centre weight sits on (5, 5).
  EXPECT_EQ(kernel.Placement(), CIntPair(5 - 3, 5 - 3));
}

TEST(KernelFloorRowKernel, SubPixelRemaindersWidenTheKernel) {
  struct Case {
    CFloatPair size;
    CFloatPair subPixel;
    CIntPair widHei;
  };
  const Case cases[] = {
      {CFloatPair(7.0f, 7.0f), CFloatPair(0.0f, 0.0f), CIntPair(7, 7)},
      {CFloatPair(7.0f, 7.0f), CFloatPair(0.25f, 0.0f), CIntPair(9, 7)},
      {CFloatPair(7.0f, 7.0f), CFloatPair(-0.25f, 0.0f), CIntPair(9, 7)},
      {CFloatPair(7.0f, 3.5f), CFloatPair(0.0f, 0.5f), CIntPair(7, 5)},
      {CFloatPair(13.65f, 6.825f), CFloatPair(0.0f, -0.25f), CIntPair(15, 9)},
  };
  SolidObject object;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size.x << "x" << c.size.y << " sub-pixel " << c.subPixel.x
                                    << "," << c.subPixel.y);
    CFloorProbe kernel(1.0f, 7, 0, 0.5f, nullptr, object.view, 1.0f);
    CIntPair centre(-1, -1);
    kernel.BuildRowKernel(centre, c.size, c.subPixel);
    EXPECT_EQ(kernel.Weights().GetWidth(), c.widHei.x);
    EXPECT_EQ(kernel.Weights().GetHeight(), c.widHei.y);
    EXPECT_EQ(centre, CIntPair(c.widHei.x / 2, c.widHei.y / 2));
    // Every row kernel adds up to the scale.
    double sum = 0.0;
    for (int k = 0; k < kernel.Weights().GetNumElements(); ++k) sum += kernel.Weights().GetElements()[k];
    EXPECT_NEAR(sum, 0.5, 1e-6);
  }
}

// Counts the row kernels that are filled rather than reused.
class CFillCountingFloor : public CFloorProbe {
 public:
  using CFloorProbe::CFloorProbe;
  void FillRowKernel(const CFloatPair& size, const CFloatPair& subPixel) override {
    ++m_fills;
    CFloorProbe::FillRowKernel(size, subPixel);
  }
  int m_fills = 0;
};

// A scan reuses a row kernel only where a kernel built for that row alone
// is the same: every row's weights and placement equal those of a fresh
// kernel begun on that row. Rows that repeat one kernel (no blur, no slant,
// scale 1) or alternate between two (scale 0.5 puts every other row half a
// pixel off) fill it once; blurred or slanted rows fill every row.
TEST(KernelFloorRowKernel, RowsReuseAKernelOnlyWhereItIsTheSame) {
  struct Case {
    int blur;
    int angle;
    float scale;
    int fills;  // for the 24 rows above the floor; -1: one per row
  };
  const Case cases[] = {{0, 0, 1.0f, 1}, {0, 0, 0.5f, 2}, {0, 30, 0.5f, -1}, {31, 30, 0.5f, -1}, {5, -45, 0.3f, -1}};
  std::vector<unsigned char> pixels = MakeSolidPixmap(6, 30, 255);
  const CAlphaChannel view(pixels.data(), CIntPair(6, 30), CIntPair(40, 7));
  const CIntPair shadowPosition(3, -4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blur " << c.blur << " angle " << c.angle << " scale " << c.scale);
    CSheet<short> target;
    CFillCountingFloor scan(0.5f, c.blur, c.angle, c.scale, &target, view, 0.8f);
    scan.Begin(shadowPosition, view.GetPosition());
    for (int y = 0; y < 30; ++y) {
      CFloorProbe fresh(0.5f, c.blur, c.angle, c.scale, &target, view, 0.8f);
      fresh.Begin(shadowPosition, CIntPair(view.GetPosition().x, view.GetPosition().y + y));
      ASSERT_EQ(scan.Placement(), fresh.Placement()) << "row " << y;
      ASSERT_EQ(scan.Weights().GetWidth(), fresh.Weights().GetWidth()) << "row " << y;
      ASSERT_EQ(scan.Weights().GetHeight(), fresh.Weights().GetHeight()) << "row " << y;
      for (int k = 0; k < fresh.Weights().GetNumElements(); ++k)
        ASSERT_EQ(Bits(scan.Weights().GetElements()[k]), Bits(fresh.Weights().GetElements()[k]))
            << "row " << y << " weight " << k;
      scan.NextRow();
    }
    EXPECT_EQ(scan.HeightAboveFloor(), 24);
    EXPECT_EQ(scan.m_fills, c.fills < 0 ? 24 : c.fills);
  }
}

// A kernel of the floor class itself fills its own cone and normalises it
// in one pass: the sum taken with the cells, the cells two at a time where
// SSE2 runs. A derived class goes through FillEllipse and NormaliseWeights,
// cell by cell and adding the cells up afterwards. Both must give the same
// bits for every row kernel a floor shadow can ask for: narrow and wide,
// odd and even widths, any remainder, slant and scale.
TEST(KernelFloorRowKernel, TheOnePassConeEqualsTheConeNormalisedAfterwards) {
  SolidObject object;
  std::mt19937 random(20261219u);
  std::uniform_real_distribution<double> widthOf(7.0, 38.0);
  std::uniform_real_distribution<float> remainderOf(-0.5f, 0.5f);
  std::uniform_real_distribution<float> scaleOf(0.1f, 1.0f);
  for (int angle : {-45, -30, -7, 0, 10, 30, 45}) {
    for (int n = 0; n < 300; ++n) {
      const float scale = n == 0 ? 1.0f : scaleOf(random);
      const double width = n == 1 ? 7.0 : widthOf(random);
      const CFloatPair size(static_cast<float>(width), static_cast<float>(width * scale));
      const CFloatPair subPixel(n < 2 ? 0.0f : remainderOf(random), n < 2 ? 0.0f : remainderOf(random));
      SCOPED_TRACE(testing::Message() << "angle " << angle << " size " << size.x << "x" << size.y << " sub-pixel "
                                      << subPixel.x << "," << subPixel.y);
      CKernelFloor own(1.0f, 31, angle, scale, nullptr, object.view, 1.0f);
      CFloorProbe derived(1.0f, 31, angle, scale, nullptr, object.view, 1.0f);
      own.FillRowKernel(size, subPixel);
      derived.FillRowKernel(size, subPixel);
      const CSheet<float>& ownWeights = own.GetWeights();
      ASSERT_EQ(ownWeights.GetWidth(), derived.Weights().GetWidth());
      ASSERT_EQ(ownWeights.GetHeight(), derived.Weights().GetHeight());
      for (int k = 0; k < ownWeights.GetNumElements(); ++k)
        ASSERT_EQ(Bits(ownWeights.GetElements()[k]), Bits(derived.Weights().GetElements()[k])) << "weight " << k;
    }
  }
}

TEST(KernelFloorRowKernel, ProfileIsACone) {
  SolidObject object;
  CKernelFloor kernel(1.0f, 7, 0, 1.0f, nullptr, object.view, 1.0f);
  EXPECT_EQ(kernel.Profile(0.0f), 1.0f);
  EXPECT_EQ(kernel.Profile(0.25f), 0.75f);
  EXPECT_EQ(kernel.Profile(1.0f), 0.0f);
  EXPECT_EQ(kernel.Profile(1.5f), 0.0f);
}

TEST(KernelFloorFindFirstFilledPixel, FindsTheRowOfTheFirstNonZeroByte) {
  SolidObject object;
  CKernelFloor kernel(1.0f, 7, 0, 1.0f, nullptr, object.view, 1.0f);
  // 3 rows of 4 pixels, 4 bytes each; only byte 3 of a pixel is visited.
  std::vector<unsigned char> pixels = MakePixmap(4, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0});
  pixels[16] = 0xFF;  // a colour byte of row 1: not visited
  const unsigned char* first = pixels.data() + 3;
  EXPECT_EQ(kernel.FindFirstFilledPixel(first, first + 16, first + 48, CIntPair(4, 16)), 2);
  // Bottom-up order, the last row in memory first; the raster's end lies
  // one row before its first row in memory, so the buffer has room there.
  std::vector<unsigned char> padded(16 + pixels.size(), 0);
  std::copy(pixels.begin(), pixels.end(), padded.begin() + 16);
  const unsigned char* last = padded.data() + 16 + 32 + 3;
  EXPECT_EQ(kernel.FindFirstFilledPixel(last, last + 16, last - 48, CIntPair(4, -16)), 0);

  std::vector<unsigned char> zeros = MakeSolidPixmap(4, 3, 0);
  const unsigned char* zero = zeros.data() + 3;
  const char* message = "CKernelFloor::FindFirstFilledPixel()\n\nInput pixmap is all zero\n";
  struct Case {
    const char* name;
    const unsigned char* end;
  };
  for (const Case& c : {Case{"all zero", zero + 48}, Case{"no rows", zero}}) {
    SCOPED_TRACE(c.name);
    try {
      kernel.FindFirstFilledPixel(zero, zero + 16, c.end, CIntPair(4, 16));
      ADD_FAILURE() << "no error raised";
    } catch (const CComponentError& error) {
      EXPECT_STREQ(error.Message(), message);
    }
  }
}

}  // namespace
