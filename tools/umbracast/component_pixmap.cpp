#include "tools/umbracast/component_pixmap.h"

namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr std::size_t ALPHA_BYTE = 3;

// Where picture row y starts in the pixmap's memory.
std::size_t RowStart(int y, int width, int height, const PixmapLayout& layout) {
  std::size_t memoryRow = layout.bottomUp ? static_cast<std::size_t>(height - 1 - y) : static_cast<std::size_t>(y);
  return memoryRow * static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
}

std::uint8_t AlphaSense(std::uint8_t alpha, const PixmapLayout& layout) {
  return layout.inverted ? static_cast<std::uint8_t>(255 - alpha) : alpha;
}

}  // namespace

std::vector<unsigned char> ToComponentPixmap(const RgbaImage& image, const PixmapLayout& layout) {
  std::vector<unsigned char> pixmap(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    unsigned char* row = &pixmap[RowStart(y, image.width, image.height, layout)];
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* source = image.Pixel(x, y);
      unsigned char* target = row + static_cast<std::size_t>(x) * BYTES_PER_PIXEL;
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
      target[ALPHA_BYTE] = AlphaSense(source[3], layout);
    }
  }
  return pixmap;
}

std::vector<std::uint8_t> AlphaFromComponentPixmap(const std::vector<unsigned char>& pixmap, int width, int height,
                                                   const PixmapLayout& layout) {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &pixmap[RowStart(y, width, height, layout)];
    for (int x = 0; x < width; ++x)
      alpha[static_cast<std::size_t>(y) * width + x] =
          AlphaSense(row[static_cast<std::size_t>(x) * BYTES_PER_PIXEL + ALPHA_BYTE], layout);
  }
  return alpha;
}
