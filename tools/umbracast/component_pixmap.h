// The shadower object's pixmap format: 4 bytes per pixel with alpha in byte
// 3, rows of 4 x width bytes, top row first unless laid out bottom-up, alpha
// 255 = opaque unless inverted. The tool lays its pixmaps out exactly as it
// tells the object they are, so the picture comes out the same either way.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/umbracast/options.h"
#include "tools/umbracast/rgba_image.h"

// Bytes 0-2 carry blue, green, red as a Windows DIB does; the object reads
// only the alpha byte.
std::vector<unsigned char> ToComponentPixmap(const RgbaImage& image, const PixmapLayout& layout);

// The alpha of a width x height pixmap in the given layout, top row first,
// 255 = opaque.
std::vector<std::uint8_t> AlphaFromComponentPixmap(const std::vector<unsigned char>& pixmap, int width, int height,
                                                   const PixmapLayout& layout);
