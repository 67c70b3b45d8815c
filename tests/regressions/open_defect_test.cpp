// Bugs found by fuzz/ whose fix is still open in another folder, one row
// each; this program carries the CTest label open_defect and fails (under
// UBSan, tools/sanitize.sh) until the fix lands. When a row passes
// everywhere, move it to regression_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shadow/component/comumbracast.h"

namespace {

// ---- Component: positions far apart, whose difference leaves 32 bits
// (fuzz_umbracast_compute with extreme positions: shadow/raster/int_pair.h
// operator-, shadow/kernels/kernel_floor_row.cpp). ----

struct PositionCase {
  const char* bug;
  int shadowType;
  CIntPair objectPosition;
  CIntPair shadowPosition;
};
std::ostream& operator<<(std::ostream& out, const PositionCase& c) { return out << c.bug; }

class FarPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(FarPositions, RenderWithoutOverflow) {
  const PositionCase& c = GetParam();
  CComUmbracast object;
  object.SetParameters(&c.shadowType, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<unsigned char> objectPixels(4 * 4 * 4, 0xFF), shadow(4 * 4 * 4, 0xA5);
  unsigned char *op = objectPixels.data(), *sp = shadow.data();
  CIntPair objectWidHei(4, 4), shadowWidHei(4, 4), objectPosition = c.objectPosition,
                                                   shadowPosition = c.shadowPosition;
  CIntPair *ow = &objectWidHei, *opos = &objectPosition, *sw = &shadowWidHei, *spos = &shadowPosition;
  const HRESULT hr = object.RenderShadow(&sp, &sw, &spos, &op, &ow, &opos);
  ASSERT_TRUE(hr == S_OK || hr == E_FAIL);
  // The shadow lies 4 billion pixels away from the object: nothing of it
  // can fall into this pixmap.
  if (hr == S_OK) {
    for (std::size_t i = 0; i < shadow.size(); i += 4) EXPECT_EQ(shadow[i + 3], 0) << "pixel " << i / 4;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, FarPositions,
    ::testing::Values(
        PositionCase{"floor, object right, shadow left", CComUmbracast::SHADOW_FLOOR, CIntPair(2000000000, 0),
                     CIntPair(-2000000000, 0)},
        PositionCase{"floor, object below, shadow above", CComUmbracast::SHADOW_FLOOR, CIntPair(0, 2000000000),
                     CIntPair(0, -2000000000)},
        PositionCase{"wall, object right, shadow left", CComUmbracast::SHADOW_WALL, CIntPair(2000000000, 0),
                     CIntPair(-2000000000, 0)}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

}  // namespace
