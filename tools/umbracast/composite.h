// The two pictures the tool writes: the shadow on its own, and the object
// over its shadow on a background colour.
#pragma once
#include <cstdint>

#include "tools/umbracast/rgba_image.h"
#include "tools/umbracast/shadower.h"

// Black with the shadow's alpha, the size of the shadow pixmap.
RgbaImage ShadowPicture(const RenderedShadow& shadow);

// Covers the union of the object's and the shadow's rectangles, opaque:
// background (0xRRGGBB), then the black shadow, then the object with its
// own alpha, each blended "over" the one below.
RgbaImage CompositePicture(const RgbaImage& object, const CIntPair& objectPosition, const RenderedShadow& shadow,
                           std::uint32_t background);
