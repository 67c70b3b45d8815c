// Large pixmaps on the 32-bit target, where 4 x width x height passes 2^31
// and the accumulation sheet of a large shadow cannot be allocated: the
// computations must answer E_FAIL and write nothing, and the byte
// arithmetic of a view must land on the right address. Built for both
// targets; the allocation rows run on the 32-bit Windows build (under
// Wine), where those sizes can never be had.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "shadow/component/comumbracast.h"
#include "shadow/raster/alpha_channel.h"

namespace {

constexpr bool k32Bit = sizeof(void*) == 4;

struct SheetCase {
  const char* rule;
  CIntPair shadowWidHei;
};
std::ostream& operator<<(std::ostream& out, const SheetCase& c) { return out << c.rule; }

class UnallocatableSheet : public ::testing::TestWithParam<SheetCase> {};

// The shadow pixmap given is a small buffer: a rendering that got as far as
// writing would run off its end, so only E_FAIL before the write is safe.
TEST_P(UnallocatableSheet, GivesEFailAndWritesNothing) {
  if (!k32Bit) GTEST_SKIP() << "a 64-bit process may be able to allocate this sheet";
  const SheetCase& c = GetParam();
  for (int shadowType : {CComUmbracast::SHADOW_FLOOR, CComUmbracast::SHADOW_WALL}) {
    CComUmbracast object;
    object.SetParameters(&shadowType, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<unsigned char> shadow(64, 0xA5), objectPixels(4, 0xFF);
    unsigned char *sp = shadow.data(), *op = objectPixels.data();
    CIntPair shadowWidHei = c.shadowWidHei, shadowPosition(0, 0), objectWidHei(1, 1), objectPosition(0, 0);
    CIntPair *sw = &shadowWidHei, *spos = &shadowPosition, *ow = &objectWidHei, *opos = &objectPosition;
    EXPECT_EQ(object.RenderShadow(&sp, &sw, &spos, &op, &ow, &opos), E_FAIL) << "shadow type " << shadowType;
    EXPECT_EQ(shadow, std::vector<unsigned char>(64, 0xA5)) << "shadow type " << shadowType;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Win32, UnallocatableSheet,
    ::testing::Values(SheetCase{"46340 x 46340: 4.3 GB of 16-bit elements", CIntPair(46340, 46340)},
                      SheetCase{"32768 x 32768: 2 GB of elements", CIntPair(32768, 32768)},
                      SheetCase{"65536 x 16384: 2 GB of elements", CIntPair(65536, 16384)},
                      SheetCase{"2147483647 x 1: the element bound itself", CIntPair(2147483647, 1)}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// Sizes beyond the element bound are refused on both targets before any
// byte is touched; a null-sized buffer stands in for the pixmaps.
TEST(LargePixmaps, SizesBeyondTheElementBoundGiveEFail) {
  const CIntPair sizes[] = {{2147483647, 2}, {46341, 46341}, {65536, 32768}, {1073741824, 2}, {-1, 5}};
  for (const CIntPair& size : sizes) {
    CComUmbracast object;
    std::vector<unsigned char> shadow(16, 0xA5), pixels(16, 0xFF);
    unsigned char *sp = shadow.data(), *op = pixels.data();
    CIntPair big = size, small(2, 2), position(0, 0);
    CIntPair *bp = &big, *smp = &small, *pos = &position;
    CIntPair rectSize(-7, -7), rectPosition(-7, -7);
    EXPECT_EQ(object.GetShadowRect(&rectSize, &rectPosition, &op, &bp, &pos), E_FAIL) << size.x << "x" << size.y;
    EXPECT_EQ(rectSize, CIntPair(-7, -7));
    EXPECT_EQ(object.RenderShadow(&sp, &smp, &pos, &op, &bp, &pos), E_FAIL) << size.x << "x" << size.y;
    EXPECT_EQ(object.RenderShadow(&sp, &bp, &pos, &op, &smp, &pos), E_FAIL) << size.x << "x" << size.y;
    EXPECT_EQ(shadow, std::vector<unsigned char>(16, 0xA5));
  }
}

// The address of the top row of a bottom-up view more than 2 GB long: the
// last row lies (height - 1) x width x 4 bytes after the first byte, which
// on the 32-bit target is only reachable modulo 2^32 and must still be the
// right one there (no pixel is read).
TEST(LargePixmaps, TopRowOfALargeBottomUpViewIsAddressedCorrectly) {
  const CIntPair sizes[] = {{30000, 30000}, {46340, 46340}, {16384, 32768}};
  static unsigned char anchor[4];
  for (const CIntPair& size : sizes) {
    CAlphaChannel view(anchor, size, CIntPair(0, 0), 0, 1);
    const std::uint64_t expected =
        (static_cast<std::uint64_t>(size.y - 1) * static_cast<std::uint64_t>(size.x) * 4 + 3) &
        static_cast<std::uint64_t>(UINTPTR_MAX);
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(view.GetFirstAlpha()) - reinterpret_cast<std::uintptr_t>(anchor);
    EXPECT_EQ(static_cast<std::uint64_t>(offset), expected) << size.x << "x" << size.y;
  }
}

// A wall shadow's rectangle is arithmetic on the size alone: a 3.6 GB
// object that no 32-bit client could hold still gets the right rectangle,
// without any pixel being read.
TEST(LargePixmaps, WallShadowRectOfAHugeObjectNeedsNoPixels) {
  CComUmbracast object;
  const int wall = CComUmbracast::SHADOW_WALL, blur = 7;
  const CIntPair offset(10, 10);
  object.SetParameters(&wall, nullptr, &blur, &offset, nullptr, nullptr);
  unsigned char pixel[4] = {0, 0, 0, 0};
  unsigned char* pp = pixel;
  CIntPair widHei(30000, 30000), position(5, 5);
  CIntPair *wp = &widHei, *pos = &position;
  CIntPair small(1, 1), smallPosition(5, 5);
  CIntPair *smp = &small, *smpos = &smallPosition;
  CIntPair bigRect, bigPosition, smallRect, smallRectPosition;
  ASSERT_EQ(object.GetShadowRect(&bigRect, &bigPosition, &pp, &wp, &pos), S_OK);
  ASSERT_EQ(object.GetShadowRect(&smallRect, &smallRectPosition, &pp, &smp, &smpos), S_OK);
  // Growing the object grows the shadow by as much and moves nothing.
  EXPECT_EQ(bigRect, CIntPair(smallRect.x + 29999, smallRect.y + 29999));
  EXPECT_EQ(bigPosition, smallRectPosition);
}

}  // namespace
