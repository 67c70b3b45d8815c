#include "tools/umbracast/component_pixmap.h"

#include <gtest/gtest.h>

namespace {

// 2 x 2: top row red (alpha 10), green (alpha 20); bottom row blue (alpha
// 30), white (alpha 40).
RgbaImage TwoByTwo() {
  RgbaImage image(2, 2);
  const std::uint8_t bytes[] = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 255, 255, 255, 40};
  image.rgba.assign(std::begin(bytes), std::end(bytes));
  return image;
}

TEST(ComponentPixmap, LaidOutAsTheObjectIsTold) {
  // Pixels in the object's byte order B, G, R, A; the memory row order and
  // the alpha sense follow the layout.
  struct Case {
    const char* name;
    PixmapLayout layout;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"top-down", {false, false}, {0, 0, 255, 10, 0, 255, 0, 20, 255, 0, 0, 30, 255, 255, 255, 40}},
      {"bottom-up", {false, true}, {255, 0, 0, 30, 255, 255, 255, 40, 0, 0, 255, 10, 0, 255, 0, 20}},
      {"inverted", {true, false}, {0, 0, 255, 245, 0, 255, 0, 235, 255, 0, 0, 225, 255, 255, 255, 215}},
      {"inverted bottom-up", {true, true}, {255, 0, 0, 225, 255, 255, 255, 215, 0, 0, 255, 245, 0, 255, 0, 235}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> pixmap = ToComponentPixmap(TwoByTwo(), c.layout);
    EXPECT_EQ(pixmap, c.bytes);
    // Reading the alpha back undoes the layout: top row first, 255 opaque.
    EXPECT_EQ(AlphaFromComponentPixmap(pixmap, 2, 2, c.layout), (std::vector<std::uint8_t>{10, 20, 30, 40}));
  }
}

}  // namespace
