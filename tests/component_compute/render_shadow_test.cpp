// RenderShadow through the shadower object: what lands in the client's
// shadow pixmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/component_compute/compute_test_support.h"

namespace {

std::uint32_t PixelAt(const ClientPixmap& pixmap, int x, int y, bool bottomUp = false) {
  const int storedRow = bottomUp ? pixmap.widHei.y - 1 - y : y;
  std::uint32_t word;
  std::memcpy(&word, &pixmap.bytes[(static_cast<size_t>(storedRow) * pixmap.widHei.x + x) * 4], 4);
  return word;
}

TEST(ComputeRenderShadow, WallWithoutBlurIsTheMovedSilhouetteAsAlpha) {
  // Coverage 32767, 16448, 0, 8224 at opacity 0.5 deposit 16383, 8224, 0,
  // 4112; shifted right by 7 these are alpha 127, 64, 0, 32. The pixmap
  // formats: plain, alpha sense inverted, rows stored bottom-up, both.
  struct Case {
    const char* name;
    int inverted;
    int bottomUp;
  };
  const Case cases[] = {{"plain", 0, 0}, {"inverted", 1, 0}, {"bottom-up", 0, 1}, {"inverted bottom-up", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComUmbracast shadower;
    SetWall(shadower, 1, 0.5f, 0, CIntPair(1, 1));
    shadower.SetAlphaInverted(c.inverted);
    shadower.SetBottomUp(c.bottomUp);
    ClientPixmap object(2, 2, CIntPair(5, 5));
    const int alphas[4] = {255, 128, 0, 64};
    const int flip = c.inverted ? 255 : 0;
    object.SetAlphas({alphas[0] ^ flip, alphas[1] ^ flip, alphas[2] ^ flip, alphas[3] ^ flip}, c.bottomUp != 0);
    HRESULT hr = E_NOTIMPL;
    ClientPixmap shadow = RenderFitted(shadower, object, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(shadow.widHei, CIntPair(2, 2));
    ASSERT_EQ(shadow.position, CIntPair(6, 6));
    const std::uint32_t expected[4] = {127, 64, 0, 32};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(PixelAt(shadow, i % 2, i / 2, c.bottomUp != 0), (expected[i] ^ flip) << 24) << "pixel " << i;
  }
}

TEST(ComputeRenderShadow, AShadowPixmapBesideTheRectangleGetsItsPartOnly) {
  // No blur, no offset, a solid 3 x 3 object at (0, 0): each 2 x 2 shadow
  // pixmap overlaps the object in one pixel (alpha 127 at opacity 0.5).
  struct Case {
    CIntPair position;
    int x;
    int y;
  };
  const Case cases[] = {{CIntPair(2, 2), 0, 0}, {CIntPair(-1, -1), 1, 1}, {CIntPair(2, -1), 0, 1},
                        {CIntPair(-1, 2), 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shadow at " << c.position.x << "," << c.position.y);
    CComUmbracast shadower;
    SetWall(shadower, 1, 0.5f, 0, CIntPair(0, 0));
    ClientPixmap object(3, 3, CIntPair(0, 0));
    object.Fill(255);
    ClientPixmap shadow(2, 2, c.position);
    ASSERT_EQ(Render(shadower, shadow, object), S_OK);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(PixelAt(shadow, x, y), (x == c.x && y == c.y) ? 127u << 24 : 0u) << "pixel " << x << "," << y;
  }
}

TEST(ComputeRenderShadow, FloorShadowOfOnePixelIsTheUpperHalfOfACone) {
  // Floor kernel, no blur, full scale, upright: a one-row object casts the
  // 7 x 7 cone max(0, 1 - rho / 3.5) centred on its own row; the rows below
  // the floor line lie outside the 11 x 5 shadow pixmap.
  CComUmbracast shadower;
  SetFloor(shadower, 0.5f, 0, 0, 1.0f, 1.0f);
  ClientPixmap object(3, 1, CIntPair(10, 20));
  object.SetAlphas({0, 255, 0});
  HRESULT hr = E_NOTIMPL;
  ClientPixmap shadow = RenderFitted(shadower, object, &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(shadow.widHei, CIntPair(11, 5));
  ASSERT_EQ(shadow.position, CIntPair(6, 16));
  double cone[49];
  double total = 0.0;
  for (int k = 0; k < 49; ++k) {
    const double rho = std::hypot(k % 7 - 3.0, k / 7 - 3.0);
    cone[k] = rho < 3.5 ? 1.0 - rho / 3.5 : 0.0;
    total += cone[k];
  }
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 11; ++x) {
      const int i = x - 2;
      const int j = y - 1;
      const double deposit = (i >= 0 && i < 7 && j >= 0) ? std::trunc(16383.5 * cone[j * 7 + i] / total) : 0.0;
      const std::uint32_t pixel = PixelAt(shadow, x, y);
      EXPECT_EQ(pixel & 0x00FFFFFFu, 0u);
      // The cone is worked out in double here, in floats in the kernel.
      EXPECT_NEAR(static_cast<double>(pixel >> 24), std::floor(deposit / 128.0), 1.0) << "pixel " << x << "," << y;
    }
  EXPECT_EQ(PixelAt(shadow, 5, 4) >> 24, 9u);  // 16383.5 x 0.0772 = 1264, / 128
}

// The fitted shadow of object on kept and on fresh: the same size, place
// and bytes.
void ExpectTheSameShadow(CComUmbracast& kept, CComUmbracast& fresh, ClientPixmap& object,
                         const testing::Message& where) {
  HRESULT freshResult = E_NOTIMPL, keptResult = E_NOTIMPL;
  const ClientPixmap expected = RenderFitted(fresh, object, &freshResult);
  const ClientPixmap actual = RenderFitted(kept, object, &keptResult);
  ASSERT_EQ(freshResult, S_OK) << where;
  ASSERT_EQ(keptResult, S_OK) << where;
  EXPECT_EQ(actual.widHei, expected.widHei) << where;
  EXPECT_EQ(actual.position, expected.position) << where;
  EXPECT_EQ(actual.bytes, expected.bytes) << where;
}

// A floor shadow on an object that rendered others before it (the object
// keeps the last one's row kernels and takes them when the inputs are the
// same) has the bytes of the same shadow on a fresh object: A, A again, B,
// A with the object moved, A, and the same after a wall shadow.
TEST(ComputeRenderShadow, AFloorShadowAfterOthersIsAFreshObjectsShadow) {
  struct Shadow {
    int blur;
    int angle;
    float scale;
    float baseline;
    CIntPair size;
    CIntPair position;
  };
  const Shadow a = {31, 30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(5, -3)};
  const Shadow sequence[] = {
      a,
      a,
      {31, 30, 0.5f, 1.0f, CIntPair(48, 41), CIntPair(5, -3)},   // one row taller
      {31, -30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(5, -3)},  // the other slant
      {31, 30, 0.6f, 1.0f, CIntPair(48, 40), CIntPair(5, -3)},   // another scale
      {30, 30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(5, -3)},   // another blur
      {31, 30, 0.5f, 0.7f, CIntPair(48, 40), CIntPair(5, -3)},   // another floor line
      {31, 30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(6, -3)},   // a column on
      {31, 30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(5, 7)},    // ten rows down
      // Far to the right, where a row's shadow position is held to a
      // quarter pixel: the same kernel sizes at other sub-pixel remainders.
      {31, 30, 0.5f, 1.0f, CIntPair(48, 40), CIntPair(3000005, -3)},
      a,
      {0, 0, 1.0f, 1.0f, CIntPair(48, 40), CIntPair(5, -3)},  // one kernel for every row
      a,
  };
  // A disc with a soft edge and a hole, so that rows differ.
  auto makeObject = [](const Shadow& s) {
    ClientPixmap object(s.size.x, s.size.y, s.position);
    for (int y = 0; y < s.size.y; ++y)
      for (int x = 0; x < s.size.x; ++x) {
        const double d = std::hypot(x - s.size.x / 2.0, y - s.size.y / 2.0);
        const int alpha = d < 6 ? 40 : d < 16 ? 255 : d < 19 ? static_cast<int>(255 * (19 - d) / 3) : 0;
        object.bytes[(static_cast<size_t>(y) * s.size.x + x) * 4 + 3] = static_cast<unsigned char>(alpha);
      }
    return object;
  };
  CComUmbracast kept;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < sizeof sequence / sizeof sequence[0]; ++i) {
      const Shadow& s = sequence[i];
      ClientPixmap object = makeObject(s);
      CComUmbracast fresh;
      SetFloor(fresh, 0.8f, s.blur, s.angle, s.scale, s.baseline);
      SetFloor(kept, 0.8f, s.blur, s.angle, s.scale, s.baseline);
      ExpectTheSameShadow(kept, fresh, object, testing::Message() << "round " << round << " shadow " << i);
    }
    // A wall shadow between the rounds renders without the row kernels.
    SetWall(kept, CComUmbracast::SHADOW_WALL, 0.8f, 9, CIntPair(3, 3));
    ClientPixmap object = makeObject(a);
    HRESULT hr = E_NOTIMPL;
    RenderFitted(kept, object, &hr);
    ASSERT_EQ(hr, S_OK);
  }
}

// A wall shadow on an object that measured and rendered others before it
// (the object keeps the last blur's disc and takes it for the same blur)
// has the size, the place and the bytes of the same shadow on a fresh
// object, after a floor shadow too.
TEST(ComputeRenderShadow, AWallShadowAfterOthersIsAFreshObjectsShadow) {
  const int blurs[] = {31, 31, 7, 31, 0, 30, 31, 1, 31};
  auto makeObject = [] {
    ClientPixmap object(40, 30, CIntPair(3, -2));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const double d = std::hypot(x - 20.0, y - 15.0);
        object.bytes[(static_cast<size_t>(y) * 40 + x) * 4 + 3] =
            static_cast<unsigned char>(d < 9 ? 255 : d < 12 ? static_cast<int>(255 * (12 - d) / 3) : 0);
      }
    return object;
  };
  CComUmbracast kept;
  for (int round = 0; round < 2; ++round) {
    for (int blur : blurs) {
      ClientPixmap object = makeObject();
      CComUmbracast fresh;
      SetWall(fresh, CComUmbracast::SHADOW_WALL, 0.7f, blur, CIntPair(4, -3));
      SetWall(kept, CComUmbracast::SHADOW_WALL, 0.7f, blur, CIntPair(4, -3));
      ExpectTheSameShadow(kept, fresh, object, testing::Message() << "round " << round << " blur " << blur);
    }
    // A floor shadow between the rounds.
    SetFloor(kept, 0.8f, 9, 30, 0.5f, 1.0f);
    ClientPixmap object = makeObject();
    HRESULT hr = E_NOTIMPL;
    RenderFitted(kept, object, &hr);
    ASSERT_EQ(hr, S_OK);
  }
}

TEST(ComputeRenderShadow, ShadowTypeSevenRendersTheWallShadow) {
  ClientPixmap object(6, 5, CIntPair(3, 4));
  object.SetAlphas({0, 0, 255, 255, 0, 0,  //
                    0, 255, 255, 255, 255, 0,  //
                    255, 255, 128, 255, 255, 255,  //
                    0, 255, 255, 255, 255, 0,  //
                    0, 0, 255, 64, 0, 0});
  CComUmbracast wall;
  CComUmbracast seven;
  CComUmbracast floor;
  SetWall(seven, 7, 0.5f, 7, CIntPair(10, 10));
  SetFloor(floor, 0.5f, 7, 0, 1.0f, 1.0f);
  ClientPixmap expected = RenderFitted(wall, object);
  ClientPixmap fromSeven = RenderFitted(seven, object);
  EXPECT_EQ(fromSeven.widHei, expected.widHei);
  EXPECT_EQ(fromSeven.position, expected.position);
  EXPECT_EQ(fromSeven.bytes, expected.bytes);
  // The floor kernel casts another shadow.
  ClientPixmap fromFloor(expected.widHei.x, expected.widHei.y, expected.position);
  ASSERT_EQ(Render(floor, fromFloor, object), S_OK);
  EXPECT_NE(fromFloor.bytes, expected.bytes);
}

TEST(ComputeRenderShadow, ATransparentObjectStillRewritesEveryShadowPixel) {
  struct Case {
    int type;
    int inverted;
    std::uint32_t pixel;
  };
  const Case cases[] = {{1, 0, 0x00000000u}, {1, 1, 0xFF000000u}, {0, 0, 0x00000000u}, {0, 1, 0xFF000000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " inverted " << c.inverted);
    CComUmbracast shadower;
    SetWall(shadower, c.type, 1.0f, 7, CIntPair(3, 3));
    shadower.SetAlphaInverted(c.inverted);
    ClientPixmap object(8, 6, CIntPair(0, 0));
    object.Fill(c.inverted ? 255 : 0);
    ClientPixmap shadow(12, 9, CIntPair(-2, -1), 0xA7);
    ASSERT_EQ(Render(shadower, shadow, object), S_OK);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(PixelAt(shadow, x, y), c.pixel) << "pixel " << x << "," << y;
  }
}

TEST(ComputeRenderShadow, AnEmptyShadowPixmapSucceedsAndIsNotWritten) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    CComUmbracast shadower;
    SetWall(shadower, type, 1.0f, 7, CIntPair(3, 3));
    ClientPixmap object(4, 4, CIntPair(0, 0));
    object.Fill(255);
    ClientPixmap shadow(0, 0, CIntPair(0, 0), 0xC3);
    ASSERT_EQ(Render(shadower, shadow, object), S_OK);
    EXPECT_EQ(shadow.bytes, std::vector<unsigned char>(4, 0xC3));
  }
}

}  // namespace
