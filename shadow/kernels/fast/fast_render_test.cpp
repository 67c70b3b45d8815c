// RenderShadow through the COM interface on the default (fast) path and on
// the pinned reference path: the same shadow pixmaps byte for byte, and
// each path taken when it should be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shadow/component/comumbracast.h"
#include "shadow/kernels/fast/shadow_path.h"

namespace {

struct RenderCase {
  int shadowType;
  float opacity;
  int blur;
  CIntPair offset;
  int angle;
  float scale;
  float baseline;
  int inverted;
  int bottomUp;
  CIntPair objectWidHei;
  CIntPair objectPosition;

  std::string Describe() const {
    std::ostringstream s;
    s << "type " << shadowType << " opacity " << opacity << " blur " << blur << " offset (" << offset.x << ", "
      << offset.y << ") angle " << angle << " scale " << scale << " baseline " << baseline << " inverted " << inverted
      << " bottomUp " << bottomUp << " object " << objectWidHei.x << "x" << objectWidHei.y;
    return s.str();
  }
};

class CRenderer {
 public:
  explicit CRenderer(const RenderCase& c) : m_component(new CComUmbracast()) {
    m_component->AddRef();
    m_component->SetParameters(&c.shadowType, &c.opacity, &c.blur, &c.offset, &c.angle, &c.scale);
    m_component->SetBaseline(&c.baseline);
    m_component->SetAlphaInverted(c.inverted);
    m_component->SetBottomUp(c.bottomUp);
  }
  ~CRenderer() { m_component->Release(); }

  // The shadow pixmap of object, rendered as a client renders it.
  std::vector<unsigned char> Render(std::vector<unsigned char>& object, CIntPair objectWidHei,
                                    CIntPair objectPosition) {
    unsigned char* objectPixels = object.data();
    CIntPair* widHei = &objectWidHei;
    CIntPair* position = &objectPosition;
    CIntPair shadowWidHei;
    CIntPair shadowPosition;
    EXPECT_EQ(m_component->GetShadowRect(&shadowWidHei, &shadowPosition, &objectPixels, &widHei, &position), S_OK);
    // Filled with a pattern: RenderShadow must rewrite every byte.
    std::vector<unsigned char> shadow(static_cast<size_t>(shadowWidHei.x) * shadowWidHei.y * 4 + 4, 0xA5);
    unsigned char* shadowPixels = shadow.data();
    CIntPair* shadowWidHeiPtr = &shadowWidHei;
    CIntPair* shadowPositionPtr = &shadowPosition;
    EXPECT_EQ(m_component->RenderShadow(&shadowPixels, &shadowWidHeiPtr, &shadowPositionPtr, &objectPixels, &widHei,
                                        &position),
              S_OK);
    return shadow;
  }

 private:
  CComUmbracast* m_component;
};

class FastRenderTest : public ::testing::Test {
 protected:
  void TearDown() override { SetShadowPathForTesting(SHADOW_PATH_FAST); }
};

TEST_F(FastRenderTest, RenderShadowGivesTheReferencePixmapOnTheDefaultPath) {
  std::mt19937 random(20261218u);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  for (int index = 0; index < 256; ++index) {
    RenderCase c;
    c.shadowType = index % 3 == 0 ? CComUmbracast::SHADOW_FLOOR : (index % 3 == 1 ? CComUmbracast::SHADOW_WALL : 7);
    c.opacity = uniform(0.0f, 1.0f);
    c.blur = pick(0, 31);
    c.offset = CIntPair(pick(-32, 32), pick(-32, 32));
    c.angle = pick(-45, 45);
    c.scale = uniform(0.1f, 1.0f);
    c.baseline = uniform(0.0f, 1.0f);
    c.inverted = pick(0, 1);
    c.bottomUp = pick(0, 1);
    c.objectWidHei = CIntPair(pick(1, 64), pick(1, 64));
    c.objectPosition = CIntPair(pick(-100, 100), pick(-100, 100));
    // An antialiased disc over noise in the colour bytes.
    std::vector<unsigned char> object(static_cast<size_t>(c.objectWidHei.x) * c.objectWidHei.y * 4);
    for (auto& b : object) b = static_cast<unsigned char>(random());
    const double cx = c.objectWidHei.x * 0.5, cy = c.objectWidHei.y * 0.5, r = 0.4 * c.objectWidHei.x + 1;
    for (int y = 0; y < c.objectWidHei.y; ++y)
      for (int x = 0; x < c.objectWidHei.x; ++x) {
        const double d = r - std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const double a = d > 0.5 ? 1.0 : d < -0.5 ? 0.0 : d + 0.5;
        object[(static_cast<size_t>(y) * c.objectWidHei.x + x) * 4 + 3] = static_cast<unsigned char>(a * 255 + 0.5);
      }

    CRenderer renderer(c);
    SetShadowPathForTesting(SHADOW_PATH_REFERENCE);
    const unsigned long beforeReference = GetFastScanCountForTesting();
    const std::vector<unsigned char> expected = renderer.Render(object, c.objectWidHei, c.objectPosition);
    ASSERT_EQ(GetFastScanCountForTesting(), beforeReference) << "the pinned reference took a fast path";

    SetShadowPathForTesting(SHADOW_PATH_FAST);
    const unsigned long beforeFast = GetFastScanCountForTesting();
    const std::vector<unsigned char> actual = renderer.Render(object, c.objectWidHei, c.objectPosition);
    ASSERT_EQ(GetFastScanCountForTesting(), beforeFast + 1) << "the default path did not take the fast scan";
    ASSERT_TRUE(actual == expected) << "case " << index << ": " << c.Describe();
  }
}

}  // namespace
