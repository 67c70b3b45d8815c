// umbracast_samples OUTDIR: writes a few antialiased sample objects (a disc,
// a rounded rectangle, a letter-like shape, a translucent ring) as PNGs with
// transparent backgrounds, for the shadow gallery.
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "tools/umbracast/png_io.h"

namespace {

// Edge antialiasing by 4 x 4 supersampling of an inside test.
constexpr int SUBSAMPLES = 4;

using InsideTest = std::function<bool(double x, double y)>;

struct Sample {
  const char* fileName;
  int width;
  int height;
  std::uint8_t red, green, blue;
  double opacity;  // the object's own alpha where it is fully inside
  InsideTest inside;
};

RgbaImage Draw(const Sample& sample) {
  RgbaImage image(sample.width, sample.height);
  for (int y = 0; y < sample.height; ++y) {
    for (int x = 0; x < sample.width; ++x) {
      int hits = 0;
      for (int j = 0; j < SUBSAMPLES; ++j)
        for (int i = 0; i < SUBSAMPLES; ++i)
          if (sample.inside(x + (i + 0.5) / SUBSAMPLES, y + (j + 0.5) / SUBSAMPLES)) ++hits;
      std::uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = sample.red;
      pixel[1] = sample.green;
      pixel[2] = sample.blue;
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * sample.opacity * hits / (SUBSAMPLES * SUBSAMPLES)));
    }
  }
  return image;
}

bool InDisc(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) < r; }

bool InRoundedRect(double x, double y, double left, double top, double right, double bottom, double radius) {
  double nearestX = std::fmax(left + radius, std::fmin(x, right - radius));
  double nearestY = std::fmax(top + radius, std::fmin(y, bottom - radius));
  return x >= left && x < right && y >= top && y < bottom && std::hypot(x - nearestX, y - nearestY) < radius;
}

// A "P": a stem with rounded ends and a ring-shaped bowl on its upper half.
bool InLetterP(double x, double y) {
  const double stroke = 14;
  bool stem = InRoundedRect(x, y, 12, 8, 12 + stroke, 92, stroke / 2);
  const double bowlCx = 40, bowlCy = 32, bowlR = 24;
  double d = std::hypot(x - bowlCx, y - bowlCy);
  bool bowlRing = x >= bowlCx && d < bowlR && d >= bowlR - stroke;
  bool bars = x >= 12 + stroke / 2 && x < bowlCx &&
              ((y >= bowlCy - bowlR && y < bowlCy - bowlR + stroke) || (y >= bowlCy + bowlR - stroke && y < bowlCy + bowlR));
  return stem || bowlRing || bars;
}

const Sample SAMPLES[] = {
    {"disc.png", 64, 64, 220, 60, 40, 1.0, [](double x, double y) { return InDisc(x, y, 32, 32, 28); }},
    {"rounded-rect.png", 96, 56, 40, 110, 200, 1.0,
     [](double x, double y) { return InRoundedRect(x, y, 4, 4, 92, 52, 12); }},
    {"letter.png", 72, 100, 30, 150, 80, 1.0, InLetterP},
    {"ring.png", 72, 72, 240, 200, 40, 0.6,
     [](double x, double y) { return InDisc(x, y, 36, 36, 32) && !InDisc(x, y, 36, 36, 18); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: umbracast_samples OUTDIR\n"
                 "Writes disc.png, rounded-rect.png, letter.png and ring.png into OUTDIR.\n";
    return argc == 2 ? 0 : 2;
  }
  const std::string folder = argv[1];
  for (const Sample& sample : SAMPLES) {
    std::string path = folder + "/" + sample.fileName;
    std::string error;
    if (!WritePng(path, Draw(sample), error)) {
      std::cerr << "umbracast_samples: " << error << "\n";
      return 1;
    }
    std::cout << path << "\n";
  }
  return 0;
}
