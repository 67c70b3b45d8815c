// FitObject and GetShadowRect through the shadower object.
#include <gtest/gtest.h>

#include "tests/component_compute/compute_test_support.h"

namespace {

TEST(ComputeFitObject, AsksTheKernelOfTheCurrentShadowType) {
  struct Case {
    const char* name;
    int type;
    int blur;
    int angle;
    CIntPair offset;
    CIntPair area;
    CIntPair size;
    CIntPair offsetInArea;
  };
  const Case cases[] = {
      {"wall, defaults", 1, 7, 0, CIntPair(10, 10), CIntPair(100, 50), CIntPair(87, 37), CIntPair(0, 0)},
      {"wall, offset up-left", 1, 7, 0, CIntPair(-10, 5), CIntPair(100, 50), CIntPair(87, 42), CIntPair(13, 0)},
      {"wall, no blur", 1, 0, 0, CIntPair(0, 0), CIntPair(100, 50), CIntPair(100, 50), CIntPair(0, 0)},
      {"type 7 is a wall", 7, 7, 0, CIntPair(0, 0), CIntPair(100, 50), CIntPair(94, 44), CIntPair(3, 3)},
      {"floor, upright", 0, 7, 0, CIntPair(10, 10), CIntPair(100, 50), CIntPair(97, 49), CIntPair(0, 0)},
      {"floor, leaning left", 0, 7, -45, CIntPair(10, 10), CIntPair(100, 50), CIntPair(63, 32), CIntPair(36, 9)},
      {"floor, leaning right", 0, 7, 45, CIntPair(10, 10), CIntPair(100, 50), CIntPair(63, 32), CIntPair(0, 9)},
      {"floor, no height", 0, 7, 0, CIntPair(10, 10), CIntPair(100, 0), CIntPair(97, 1), CIntPair(0, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComUmbracast shadower;
    const float opacity = 0.5f;
    const float scale = 1.0f;
    shadower.SetParameters(&c.type, &opacity, &c.blur, &c.offset, &c.angle, &scale);
    CIntPair area = c.area;
    CIntPair* areaPointer = &area;
    // The fourth argument is ignored, whatever it holds.
    for (int ignored : {0, -1, 0x7FFFFFFF}) {
      CIntPair size(-7, -7);
      CIntPair offset(-7, -7);
      ASSERT_EQ(shadower.FitObject(&size, &offset, &areaPointer, ignored), S_OK);
      EXPECT_EQ(size, c.size);
      EXPECT_EQ(offset, c.offsetInArea);
    }
  }
}

TEST(ComputeFitObject, ReadsTheAreaBeforeWritingTheResult) {
  // A client may pass the same pair as the area and the size.
  CComUmbracast shadower;
  CIntPair pair(100, 50);
  CIntPair* areaPointer = &pair;
  CIntPair offset;
  ASSERT_EQ(shadower.FitObject(&pair, &offset, &areaPointer, 0), S_OK);
  EXPECT_EQ(pair, CIntPair(87, 37));
  EXPECT_EQ(offset, CIntPair(0, 0));
}

TEST(ComputeGetShadowRect, DescribesTheShadowPixmapOfEachKernel) {
  struct Case {
    const char* name;
    int type;
    int angle;
    float scale;
    CIntPair widHei;
    CIntPair position;
  };
  const Case cases[] = {
      {"wall", 1, 0, 1.0f, CIntPair(26, 16), CIntPair(107, 207)},
      {"type 7 is a wall", 7, 0, 1.0f, CIntPair(26, 16), CIntPair(107, 207)},
      {"floor, upright", 0, 0, 0.5f, CIntPair(34, 9), CIntPair(93, 201)},
      {"floor, leaning right", 0, 30, 0.5f, CIntPair(37, 9), CIntPair(93, 201)},
      {"floor, leaning left", 0, -30, 0.5f, CIntPair(37, 9), CIntPair(90, 201)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComUmbracast shadower;
    const float opacity = 0.5f;
    const int blur = 7;
    const CIntPair offset(10, 10);
    shadower.SetParameters(&c.type, &opacity, &blur, &offset, &c.angle, &c.scale);
    ClientPixmap object(20, 10, CIntPair(100, 200));
    object.Fill(255);
    CIntPair widHei(-1, -1);
    CIntPair position(-1, -1);
    ASSERT_EQ(ShadowRect(shadower, widHei, position, object), S_OK);
    EXPECT_EQ(widHei, c.widHei);
    EXPECT_EQ(position, c.position);
  }
}

TEST(ComputeGetShadowRect, ANewObjectMeasuresAWallShadow) {
  CComUmbracast shadower;
  ClientPixmap object(20, 10, CIntPair(100, 200));
  object.Fill(255);
  CIntPair widHei;
  CIntPair position;
  ASSERT_EQ(ShadowRect(shadower, widHei, position, object), S_OK);
  EXPECT_EQ(widHei, CIntPair(26, 16));
  EXPECT_EQ(position, CIntPair(107, 207));
}

TEST(ComputeGetShadowRect, FloorOverhangReadsTheObjectAsTheFlagsSay) {
  // Leaning right at 45 degrees, an object whose right column is empty
  // except in the bottom row: the overhang depends on which alpha counts as
  // empty and which row is the top.
  CComUmbracast shadower;
  SetFloor(shadower, 0.5f, 0, 45, 1.0f, 1.0f);
  struct Case {
    const char* name;
    int inverted;
    int bottomUp;
    int rightColumnAlpha;  // of every picture row but the bottom one
    int width;
  };
  const Case cases[] = {
      // The top row's right end is filled: overhang 3 x t, rounded up to 4.
      {"plain, filled", 0, 0, 255, 4 + 8 + 4},
      // Empty on the right down to the bottom row: overhang 0.
      {"plain, empty", 0, 0, 0, 4 + 8},
      {"inverted, 255 is empty", 1, 0, 255, 4 + 8},
      {"bottom-up, empty", 0, 1, 0, 4 + 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shadower.SetAlphaInverted(c.inverted);
    shadower.SetBottomUp(c.bottomUp);
    ClientPixmap object(4, 4, CIntPair(0, 0));
    const int empty = c.inverted ? 255 : 0;
    const int filled = 255 - empty;
    object.Fill(empty);
    const int r = c.rightColumnAlpha;
    object.SetAlphas({empty, empty, empty, r,  //
                      empty, empty, empty, r,  //
                      empty, empty, empty, r,  //
                      filled, filled, filled, filled},
                     c.bottomUp != 0);
    CIntPair widHei;
    CIntPair position;
    ASSERT_EQ(ShadowRect(shadower, widHei, position, object), S_OK);
    EXPECT_EQ(widHei.x, c.width);
  }
}

}  // namespace
