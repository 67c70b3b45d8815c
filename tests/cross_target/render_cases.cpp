#include "tests/cross_target/render_cases.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "shadow/raster/int_pair.h"

namespace {

struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> alpha;  // row by row, top row first
};

// A small linear congruential generator: the same numbers on every build.
std::uint32_t NextRandom(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

std::vector<Picture> MakePictures() {
  std::vector<Picture> pictures;
  // 0: a solid rectangle.
  pictures.push_back({20, 10, std::vector<std::uint8_t>(200, 255)});
  // 1: an ellipse with soft edges, on integer arithmetic only.
  {
    Picture p{24, 18, std::vector<std::uint8_t>(24 * 18, 0)};
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 24; ++x) {
        const int dx = 2 * x + 1 - 24;
        const int dy = (2 * y + 1 - 18) * 4 / 3;
        const int d = dx * dx + dy * dy;  // 0 .. about 1100
        const int a = (520 - d) * 255 / 120;
        p.alpha[y * 24 + x] = static_cast<std::uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
      }
    pictures.push_back(p);
  }
  // 2: noise.
  {
    Picture p{13, 11, std::vector<std::uint8_t>(13 * 11)};
    std::uint32_t state = 12345u;
    for (std::uint8_t& a : p.alpha) a = static_cast<std::uint8_t>(NextRandom(state));
    pictures.push_back(p);
  }
  // 3: a glyph-like shape whose top rows are empty on the right.
  {
    Picture p{31, 9, std::vector<std::uint8_t>(31 * 9, 0)};
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 31; ++x)
        if ((x < 6) || (y >= 6 && x < 28) || (y < 3 && x >= 10 && x < 14)) p.alpha[y * 31 + x] = 255;
    p.alpha[4 * 31 + 30] = 90;
    pictures.push_back(p);
  }
  // 4 to 6: a single pixel, a column, a row.
  pictures.push_back({1, 1, {255}});
  pictures.push_back({1, 5, {255, 128, 64, 200, 255}});
  pictures.push_back({5, 1, {10, 255, 255, 0, 255}});
  // 7: empty.
  pictures.push_back({6, 6, std::vector<std::uint8_t>(36, 0)});
  return pictures;
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = MakePictures();
  return pictures;
}

// The picture as a client pixmap in the given formats.
std::vector<unsigned char> MakePixmap(const Picture& picture, int inverted, int bottomUp) {
  std::vector<unsigned char> pixels(static_cast<size_t>(picture.width) * picture.height * 4 + 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 + 3);
  for (int y = 0; y < picture.height; ++y) {
    const int stored = bottomUp ? picture.height - 1 - y : y;
    for (int x = 0; x < picture.width; ++x)
      pixels[(static_cast<size_t>(stored) * picture.width + x) * 4 + 3] =
          static_cast<unsigned char>(picture.alpha[y * picture.width + x] ^ (inverted ? 0xFF : 0));
  }
  return pixels;
}

void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<RenderCase> MakeRenderCases() {
  std::vector<RenderCase> cases;
  int flags = 0;
  const auto add = [&](RenderCase c) {
    c.inverted = flags & 1;
    c.bottomUp = (flags >> 1) & 1;
    ++flags;
    std::ostringstream name;
    name << (c.shadowType == 0 ? "floor" : "wall") << " type " << c.shadowType << " object " << c.object
         << " opacity " << c.opacity << " blur " << c.blur << " offset " << c.offsetX << "," << c.offsetY
         << " angle " << c.angle << " scale " << c.scale << " baseline " << c.baseline << " inverted "
         << c.inverted << " bottom-up " << c.bottomUp << " placement " << c.placement;
    c.name = name.str();
    cases.push_back(c);
  };

  // The floor kernel's rounding is where the builds could part: a dense grid
  // of angles, scales and blurs over the larger objects, a coarse one over
  // the small ones.
  const int floorAngles[] = {-45, -30, -7, 0, 13, 30, 45};
  const float floorScales[] = {0.1f, 0.23f, 0.37f, 0.5f, 0.64f, 0.77f, 0.91f, 1.0f};
  const float baselines[] = {0.0f, 0.5f, 0.8f, 1.0f, 0.33f, 0.9f, 0.61f, 1.0f};
  for (int object = 0; object < 4; ++object)
    for (int angle = -45; angle <= 45; angle += 5)
      for (int blur : {0, 5, 7, 13, 22, 31})
        for (float scale : floorScales) {
          const float baseline = baselines[(angle + 45 + blur + object) & 7];
          add({"", object, 0, 0.5f + 0.125f * (object % 3), blur, 0, 0, angle, scale, baseline, 0, 0, 0});
        }
  for (int object = 4; object < 8; ++object)
    for (int angle : floorAngles)
      for (int blur : {0, 7, 19, 31})
        for (float scale : {0.1f, 0.5f, 0.77f, 1.0f})
          add({"", object, 0, 1.0f, blur, 0, 0, angle, scale, baselines[(angle + blur) & 3], 0, 0, 0});

  const int wallBlurs[] = {0, 3, 4, 7, 12, 31};
  const int offsets[][2] = {{10, 10}, {-32, 5}, {0, 0}, {32, -32}};
  const float opacities[] = {0.25f, 0.5f, 1.0f};
  for (int object = 0; object < 8; ++object)
    for (int blur : wallBlurs)
      for (const auto& offset : offsets)
        for (float opacity : opacities)
          add({"", object, 1, opacity, blur, offset[0], offset[1], 0, 1.0f, 1.0f, 0, 0, 0});

  // Shadow pixmaps that cut the shadow or miss it, and other wall types.
  for (int object : {0, 1, 2, 3})
    for (int placement : {1, 2}) {
      add({"", object, 0, 0.9f, 11, 0, 0, -20, 0.6f, 0.9f, 0, 0, placement});
      add({"", object, 1, 0.9f, 11, -7, 9, 0, 1.0f, 1.0f, 0, 0, placement});
      add({"", object, 7, 1.0f, 5, 3, -3, 0, 1.0f, 1.0f, 0, 0, placement});
    }

  // The fit computation, for both kernels.
  for (int angle : floorAngles)
    for (int blur : {0, 7, 31}) {
      add({"", 0, 0, 0.5f, blur, 0, 0, angle, 0.35f + 0.1f * (blur % 5), baselines[blur & 3], 0, 0, 3});
      add({"", 0, 1, 0.5f, blur, angle / 2, -angle / 3, 0, 1.0f, 1.0f, 0, 0, 3});
    }
  return cases;
}

std::vector<std::uint8_t> RunRenderCase(const RenderCase& c, IComUmbracast& shadower) {
  const CIntPair offset(c.offsetX, c.offsetY);
  shadower.SetParameters(&c.shadowType, &c.opacity, &c.blur, &offset, &c.angle, &c.scale);
  shadower.SetBaseline(&c.baseline);
  shadower.SetAlphaInverted(c.inverted);
  shadower.SetBottomUp(c.bottomUp);

  std::vector<std::uint8_t> out;
  if (c.placement == 3) {
    const CIntPair areas[] = {CIntPair(100, 50), CIntPair(640, 480), CIntPair(37, 91), CIntPair(16, 16),
                              CIntPair(100, 0)};
    for (const CIntPair& area : areas) {
      CIntPair areaCopy = area;
      CIntPair* areaPointer = &areaCopy;
      CIntPair size;
      CIntPair at;
      PutInt(out, shadower.FitObject(&size, &at, &areaPointer, 0));
      PutInt(out, size.x);
      PutInt(out, size.y);
      PutInt(out, at.x);
      PutInt(out, at.y);
    }
    return out;
  }

  const Picture& picture = Pictures()[c.object];
  std::vector<unsigned char> pixels = MakePixmap(picture, c.inverted, c.bottomUp);
  unsigned char* objectPixels = pixels.data();
  CIntPair objectWidHei(picture.width, picture.height);
  CIntPair objectPosition(-17 + c.object * 5, 40 - c.object * 3);
  CIntPair* objectWidHeiPointer = &objectWidHei;
  CIntPair* objectPositionPointer = &objectPosition;

  CIntPair widHei;
  CIntPair position;
  const HRESULT rect = shadower.GetShadowRect(&widHei, &position, &objectPixels, &objectWidHeiPointer,
                                              &objectPositionPointer);
  PutInt(out, rect);
  PutInt(out, widHei.x);
  PutInt(out, widHei.y);
  PutInt(out, position.x);
  PutInt(out, position.y);
  if (c.placement == 1) {
    position = CIntPair(position.x - 3, position.y + 2);
    widHei = CIntPair(widHei.x > 5 ? widHei.x - 5 : 1, widHei.y + 1);
  } else if (c.placement == 2) {
    position = CIntPair(position.x + widHei.x + 2, position.y - 1);
  }

  std::vector<unsigned char> shadow(static_cast<size_t>(widHei.x) * widHei.y * 4 + 4, 0xEE);
  unsigned char* shadowPixels = shadow.data();
  CIntPair* shadowWidHeiPointer = &widHei;
  CIntPair* shadowPositionPointer = &position;
  PutInt(out, shadower.RenderShadow(&shadowPixels, &shadowWidHeiPointer, &shadowPositionPointer, &objectPixels,
                                    &objectWidHeiPointer, &objectPositionPointer));
  out.insert(out.end(), shadow.begin(), shadow.end());
  return out;
}
