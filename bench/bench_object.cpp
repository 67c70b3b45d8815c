#include "bench/bench_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Alpha for a pixel whose centre lies inside pixels into the figure: a
// one-pixel ramp across the edge, as an antialiasing rasteriser draws it.
unsigned char EdgeAlpha(double inside) {
  const double a = std::min(1.0, std::max(0.0, inside + 0.5));
  return static_cast<unsigned char>(std::lround(a * 255.0));
}

}  // namespace

std::vector<unsigned char> MakeBenchObject(int size) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4, 0);
  const double s = size;
  // The same proportions as the side-by-side script's figure.
  const double discX = 0.30 * s, discY = 0.35 * s, discR = 0.22 * s;
  const double x0 = 0.45 * s, y0 = 0.50 * s, x1 = 0.92 * s, y1 = 0.90 * s, corner = 0.08 * s;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double disc = discR - std::hypot(px - discX, py - discY);
      const double dx = std::max(std::max(x0 + corner - px, px - (x1 - corner)), 0.0);
      const double dy = std::max(std::max(y0 + corner - py, py - (y1 - corner)), 0.0);
      const double box = (dx > 0 && dy > 0) ? corner - std::hypot(dx, dy)
                                            : std::min(std::min(px - x0, x1 - px), std::min(py - y0, y1 - py));
      pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = std::max(EdgeAlpha(disc), EdgeAlpha(box));
    }
  }
  return pixels;
}
