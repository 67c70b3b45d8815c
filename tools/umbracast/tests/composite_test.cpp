#include "tools/umbracast/composite.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Rgb(const RgbaImage& image) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    EXPECT_EQ(image.rgba[i + 3], 255) << "composite pixel " << i / 4 << " not opaque";
    rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
  }
  return rgb;
}

TEST(Composite, ShadowPictureIsBlackWithTheShadowsAlpha) {
  RenderedShadow shadow{CIntPair(2, 1), CIntPair(5, 5), {0, 200}};
  RgbaImage picture = ShadowPicture(shadow);
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 1);
  EXPECT_EQ(picture.rgba, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 200}));
}

TEST(Composite, ObjectOverShadowOverBackgroundOnTheUnionOfBoth) {
  // Object 2 x 1 at (0, 0): opaque red, then green at alpha 128.
  RgbaImage object(2, 1);
  object.rgba = {255, 0, 0, 255, 0, 255, 0, 128};
  // Shadow 2 x 2 at (1, -1), sticking out above and to the right.
  RenderedShadow shadow{CIntPair(2, 2), CIntPair(1, -1), {255, 128, 0, 64}};

  RgbaImage picture = CompositePicture(object, CIntPair(0, 0), shadow, 0xFFFFFF);
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  // Worked out by hand, (c * a + below * (255 - a) + 127) / 255 per channel:
  // row 0: background; full shadow; shadow 128 over white = 127.
  // row 1: red; green 128 over white = (127, 255, 127); shadow 64 = 191.
  EXPECT_EQ(Rgb(picture), (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 127, 127, 127,  //
                                                     255, 0, 0, 127, 255, 127, 191, 191, 191}));
}

TEST(Composite, BackgroundColourIsRrggbb) {
  RgbaImage object(1, 1);  // fully transparent
  RenderedShadow shadow{CIntPair(1, 1), CIntPair(1, 0), {0}};
  RgbaImage picture = CompositePicture(object, CIntPair(0, 0), shadow, 0x102030);
  EXPECT_EQ(Rgb(picture), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x10, 0x20, 0x30}));
}

}  // namespace
