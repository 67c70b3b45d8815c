#include "tools/umbracast/composite.h"

#include <algorithm>

namespace {

// Straight-alpha "over" onto an opaque pixel, rounded to nearest.
std::uint8_t Over(std::uint8_t source, std::uint8_t alpha, std::uint8_t below) {
  return static_cast<std::uint8_t>((source * alpha + below * (255 - alpha) + 127) / 255);
}

void BlendOver(std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  pixel[0] = Over(red, alpha, pixel[0]);
  pixel[1] = Over(green, alpha, pixel[1]);
  pixel[2] = Over(blue, alpha, pixel[2]);
}

}  // namespace

RgbaImage ShadowPicture(const RenderedShadow& shadow) {
  RgbaImage picture(shadow.widHei.x, shadow.widHei.y);
  for (std::size_t i = 0; i < shadow.alpha.size(); ++i) picture.rgba[i * 4 + 3] = shadow.alpha[i];
  return picture;
}

RgbaImage CompositePicture(const RgbaImage& object, const CIntPair& objectPosition, const RenderedShadow& shadow,
                           std::uint32_t background) {
  // An empty shadow adds nothing to the union.
  bool hasShadow = shadow.widHei.x > 0 && shadow.widHei.y > 0;
  int left = objectPosition.x;
  int top = objectPosition.y;
  int right = objectPosition.x + object.width;
  int bottom = objectPosition.y + object.height;
  if (hasShadow) {
    left = std::min(left, shadow.position.x);
    top = std::min(top, shadow.position.y);
    right = std::max(right, shadow.position.x + shadow.widHei.x);
    bottom = std::max(bottom, shadow.position.y + shadow.widHei.y);
  }

  RgbaImage picture(right - left, bottom - top);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* pixel = picture.Pixel(x, y);
      pixel[0] = static_cast<std::uint8_t>(background >> 16);
      pixel[1] = static_cast<std::uint8_t>(background >> 8);
      pixel[2] = static_cast<std::uint8_t>(background);
      pixel[3] = 255;
    }
  }
  if (hasShadow) {
    for (int y = 0; y < shadow.widHei.y; ++y) {
      for (int x = 0; x < shadow.widHei.x; ++x) {
        std::uint8_t alpha = shadow.alpha[static_cast<std::size_t>(y) * shadow.widHei.x + x];
        BlendOver(picture.Pixel(shadow.position.x - left + x, shadow.position.y - top + y), 0, 0, 0, alpha);
      }
    }
  }
  for (int y = 0; y < object.height; ++y) {
    for (int x = 0; x < object.width; ++x) {
      const std::uint8_t* source = object.Pixel(x, y);
      BlendOver(picture.Pixel(objectPosition.x - left + x, objectPosition.y - top + y), source[0], source[1],
                source[2], source[3]);
    }
  }
  return picture;
}
