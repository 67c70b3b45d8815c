// Shadow rectangles are worked out in 64 bits: an object near the largest
// sheet or position can have a shadow whose size or position leaves 32 bits,
// and such a rectangle cannot be described to the client. It raises the
// calling operation's error instead of wrapping into a wrong rectangle.
#pragma once
#include <climits>

#include "shadow/raster/component_error.h"

inline int ShadowCoordinate(long long value, const char* errorMessage) {
  if (value < INT_MIN || value > INT_MAX) throw CComponentError(errorMessage);
  return static_cast<int>(value);
}
