// Objects near the ends of the int range and far from the origin, on both
// targets (the Windows build runs it under Wine, where the floor shadow's
// single-precision positions go through the 32-bit code). One row per
// defect the review found, and the documented precision figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "shadow/component/comumbracast.h"

namespace {

const int kWall = CComUmbracast::SHADOW_WALL;
const int kFloor = CComUmbracast::SHADOW_FLOOR;
const CIntPair kOrigin(0, 0);

// ---- Component: a rectangle that GetShadowRect gave for an object near the
// ends of the int range was refused by RenderShadow (a fixed margin around
// the absolute positions, shadow/component/comumbracast_compute.cpp; the
// floor row placement converted a float beyond 32 bits to int). And the
// wall's GetShadowRect answered S_OK for a shadow whose far edge lay past
// INT_MAX (shadow/kernels/kernel_wall.cpp): on both kernels a rectangle
// whose position, size or far edge (position + size) leaves the int range
// is E_FAIL, one pixel inside it S_OK. ----

struct FarObjectCase {
  const char* bug;
  int shadowType;
  CIntPair objectPosition;
  HRESULT rectResult;
  // The wall shadow is integer arithmetic, and so is the floor shadow of a
  // one-row object at angle 0 on a position that a float holds exactly
  // (a multiple of 128 here): those render the origin's bytes.
  bool sameAsAtOrigin;
};
std::ostream& operator<<(std::ostream& out, const FarObjectCase& c) { return out << c.bug; }

// The shadow of a 3 x 1 object with three alphas at position, into the
// rectangle GetShadowRect gives for it.
struct RenderedShadow {
  HRESULT rectResult = E_FAIL;
  HRESULT renderResult = E_FAIL;
  CIntPair widHei = CIntPair(-7, -7);
  CIntPair position = CIntPair(-7, -7);
  std::vector<unsigned char> pixels;
};

RenderedShadow RenderAt(int shadowType, CIntPair objectPosition) {
  CComUmbracast object;
  object.SetParameters(&shadowType, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<unsigned char> objectPixels = {0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 40};
  unsigned char* op = objectPixels.data();
  CIntPair objectWidHei(3, 1);
  CIntPair *ow = &objectWidHei, *opos = &objectPosition;
  RenderedShadow out;
  out.rectResult = object.GetShadowRect(&out.widHei, &out.position, &op, &ow, &opos);
  if (out.rectResult != S_OK) return out;
  out.pixels.assign(static_cast<std::size_t>(out.widHei.x) * out.widHei.y * 4, 0xA5);
  unsigned char* sp = out.pixels.data();
  CIntPair shadowPosition = out.position;
  CIntPair *sw = &out.widHei, *spos = &shadowPosition;
  out.renderResult = object.RenderShadow(&sp, &sw, &spos, &op, &ow, &opos);
  return out;
}

class FarObjects : public ::testing::TestWithParam<FarObjectCase> {};

TEST_P(FarObjects, RenderIntoTheirShadowRectOrAreRefused) {
  const FarObjectCase& c = GetParam();
  const RenderedShadow farShadow = RenderAt(c.shadowType, c.objectPosition);
  ASSERT_EQ(farShadow.rectResult, c.rectResult);
  if (c.rectResult != S_OK) {
    // Refused: nothing written.
    EXPECT_EQ(farShadow.widHei, CIntPair(-7, -7));
    EXPECT_EQ(farShadow.position, CIntPair(-7, -7));
    return;
  }
  // The rectangle lies wholly within the int range.
  EXPECT_LE(0LL + farShadow.position.x + farShadow.widHei.x, INT_MAX);
  EXPECT_LE(0LL + farShadow.position.y + farShadow.widHei.y, INT_MAX);
  ASSERT_EQ(farShadow.renderResult, S_OK);
  for (std::size_t i = 0; i < farShadow.pixels.size(); i += 4)
    ASSERT_EQ(farShadow.pixels[i] | farShadow.pixels[i + 1] | farShadow.pixels[i + 2], 0)
        << "pixel " << i / 4 << " not written";
  if (c.sameAsAtOrigin) {
    const RenderedShadow nearShadow = RenderAt(c.shadowType, kOrigin);
    ASSERT_EQ(nearShadow.renderResult, S_OK);
    EXPECT_EQ(farShadow.widHei, nearShadow.widHei);
    EXPECT_EQ(farShadow.pixels, nearShadow.pixels);
  }
}

// The 3 x 1 object with the default parameters: the wall shadow is 9 x 7
// at the object's position + (7, 7), so its far edges are the position +
// (16, 14); the floor shadow reaches 7 pixels left and 3 + 7 right of the
// position and ends at the floor line, one row below the position (angle 0,
// baseline 1).
INSTANTIATE_TEST_SUITE_P(
    Review, FarObjects,
    ::testing::Values(FarObjectCase{"wall, right end", kWall, CIntPair(INT_MAX - 16, 0), S_OK, true},
                      FarObjectCase{"wall, one past the right end", kWall, CIntPair(INT_MAX - 15, 0), E_FAIL, false},
                      FarObjectCase{"wall, far past the right end", kWall, CIntPair(INT_MAX - 10, 0), E_FAIL, false},
                      FarObjectCase{"wall, bottom end", kWall, CIntPair(0, INT_MAX - 14), S_OK, true},
                      FarObjectCase{"wall, one past the bottom end", kWall, CIntPair(0, INT_MAX - 13), E_FAIL, false},
                      FarObjectCase{"wall, top left end", kWall, CIntPair(INT_MIN, INT_MIN), S_OK, true},
                      FarObjectCase{"floor, right end", kFloor, CIntPair(INT_MAX - 10, 0), S_OK, false},
                      FarObjectCase{"floor, one past the right end", kFloor, CIntPair(INT_MAX - 9, 0), E_FAIL, false},
                      FarObjectCase{"floor, bottom end", kFloor, CIntPair(0, INT_MAX - 1), S_OK, false},
                      FarObjectCase{"floor, one past the bottom end", kFloor, CIntPair(0, INT_MAX), E_FAIL, false},
                      FarObjectCase{"floor, left end", kFloor, CIntPair(INT_MIN + 7, 0), S_OK, false},
                      FarObjectCase{"floor, one past the left end", kFloor, CIntPair(INT_MIN + 6, 0), E_FAIL, false},
                      FarObjectCase{"floor, right end, exact float", kFloor, CIntPair(INT_MAX - 127, 0), S_OK, true},
                      FarObjectCase{"floor, bottom end, exact float", kFloor, CIntPair(0, INT_MAX - 127), S_OK, true},
                      FarObjectCase{"floor, top left end, exact float", kFloor,
                                    CIntPair(INT_MIN + 128, INT_MIN + 128), S_OK, true}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// ---- Component: FitObject at the ends of the int range and for areas that
// are no pixmap (negative, or more pixels than an int counts). The area is
// not checked: the fit's formulas give each kernel's answer for it, and only
// an answer that leaves the int range is E_FAIL. ----

struct FitCase {
  const char* what;
  int shadowType;
  CIntPair area;
  HRESULT result;
  CIntPair size;
  CIntPair offset;
};
std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.what; }

class FitAtTheEnds : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitAtTheEnds, GivesTheFormulasAnswerOrEFail) {
  const FitCase& c = GetParam();
  CComUmbracast object;
  object.SetParameters(&c.shadowType, nullptr, nullptr, nullptr, nullptr, nullptr);
  CIntPair area = c.area;
  CIntPair* ap = &area;
  CIntPair size(-7, -7), offset(-7, -7);
  ASSERT_EQ(object.FitObject(&size, &offset, &ap, 0), c.result);
  EXPECT_EQ(size, c.result == S_OK ? c.size : CIntPair(-7, -7));
  EXPECT_EQ(offset, c.result == S_OK ? c.offset : CIntPair(-7, -7));
}

// Default parameters: the wall takes 6 + 7 off each side (blur margins and
// the offset beyond them); the floor (angle 0) takes 3 off the width and
// keeps the area's proportions.
INSTANTIATE_TEST_SUITE_P(
    Review, FitAtTheEnds,
    ::testing::Values(
        FitCase{"wall, largest area", kWall, CIntPair(INT_MAX, INT_MAX), S_OK,
                CIntPair(INT_MAX - 13, INT_MAX - 13), CIntPair(0, 0)},
        FitCase{"wall, 46341 x 46341", kWall, CIntPair(46341, 46341), S_OK, CIntPair(46328, 46328), CIntPair(0, 0)},
        FitCase{"wall, negative width", kWall, CIntPair(-5, 10), S_OK, CIntPair(1, 1), CIntPair(-6, 0)},
        FitCase{"wall, offset at the lower end", kWall, CIntPair(INT_MIN + 1, 50), S_OK, CIntPair(1, 37),
                CIntPair(INT_MIN, 0)},
        FitCase{"wall, offset past the lower end", kWall, CIntPair(INT_MIN, 50), E_FAIL, CIntPair(), CIntPair()},
        FitCase{"wall, height past the lower end", kWall, CIntPair(100, INT_MIN), E_FAIL, CIntPair(), CIntPair()},
        FitCase{"floor, largest area", kFloor, CIntPair(INT_MAX, INT_MAX), S_OK,
                CIntPair(INT_MAX - 3, INT_MAX - 3), CIntPair(0, 1)},
        FitCase{"floor, 46341 x 46341", kFloor, CIntPair(46341, 46341), S_OK, CIntPair(46338, 46338),
                CIntPair(0, 1)},
        FitCase{"floor, negative width", kFloor, CIntPair(-5, 10), S_OK, CIntPair(1, 16), CIntPair(-6, -6)},
        // Width 2 - 3 = -1, height ceil(2147483647 / 2 x -1) = -1073741823,
        // offset (2147483647 + 1073741823) / 2.
        FitCase{"floor, two wide, largest height", kFloor, CIntPair(2, INT_MAX), S_OK, CIntPair(1, 1),
                CIntPair(0, 1610612735)},
        FitCase{"floor, height past the lower end", kFloor, CIntPair(1, INT_MAX), E_FAIL, CIntPair(), CIntPair()},
        FitCase{"floor, negative width, height past the upper end", kFloor, CIntPair(-5, INT_MAX), E_FAIL,
                CIntPair(), CIntPair()}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// The rows of a floor object may reach below INT_MAX when its floor line
// does not: those rows lie below the floor line and cast nothing, and the
// scan must step over them without wrapping to the top of the range.
TEST(FarObjects, FloorObjectReachingPastTheIntRangeRendersIntoItsShadowRect) {
  CComUmbracast object;
  const float baseline = 0.5f;
  object.SetParameters(&kFloor, nullptr, nullptr, nullptr, nullptr, nullptr);
  object.SetBaseline(&baseline);
  std::vector<unsigned char> objectPixels(2 * 100 * 4, 0xFF);
  unsigned char* op = objectPixels.data();
  CIntPair objectWidHei(2, 100), objectPosition(0, INT_MAX - 60), widHei, shadowPosition;
  CIntPair *ow = &objectWidHei, *opos = &objectPosition, *sw = &widHei, *spos = &shadowPosition;
  ASSERT_EQ(object.GetShadowRect(&widHei, &shadowPosition, &op, &ow, &opos), S_OK);
  std::vector<unsigned char> shadow(static_cast<std::size_t>(widHei.x) * widHei.y * 4, 0xA5);
  unsigned char* sp = shadow.data();
  ASSERT_EQ(object.RenderShadow(&sp, &sw, &spos, &op, &ow, &opos), S_OK);
  // Every byte is written. (What the shadow looks like this far out is the
  // single-precision limit of the rows below, not this rule's concern.)
  EXPECT_EQ(std::count(shadow.begin(), shadow.end(), 0xA5), 0);
}

// ---- Component: the floor shadow holds row positions in single precision,
// so far from the origin it loses sub-pixel accuracy and then its shape.
// That arithmetic is kept as it is (clients may rely on its bytes near the
// origin); these rows pin the figures that docs/component.md gives, so
// that the documentation and the code cannot part. ----

struct PrecisionCase {
  int angle;
  float scale;
  int distance;  // the object is moved by this in x and in y
  int bytesChanged;
  long alphaSum;
};
std::ostream& operator<<(std::ostream& out, const PrecisionCase& c) {
  return out << "angle " << c.angle << ", scale " << c.scale << ", moved by " << c.distance;
}

// The alpha bytes of the floor shadow of an opaque 10 x 20 object at
// position, rendered into its shadow rectangle (other parameters default).
std::vector<unsigned char> FloorShadowAlpha(int angle, float scale, CIntPair position) {
  CComUmbracast object;
  object.SetParameters(&kFloor, nullptr, nullptr, nullptr, &angle, &scale);
  std::vector<unsigned char> objectPixels(10 * 20 * 4, 0xFF);
  unsigned char* op = objectPixels.data();
  CIntPair objectWidHei(10, 20), widHei, shadowPosition;
  CIntPair *ow = &objectWidHei, *opos = &position, *sw = &widHei, *spos = &shadowPosition;
  if (object.GetShadowRect(&widHei, &shadowPosition, &op, &ow, &opos) != S_OK) return {};
  std::vector<unsigned char> shadow(static_cast<std::size_t>(widHei.x) * widHei.y * 4);
  unsigned char* sp = shadow.data();
  if (object.RenderShadow(&sp, &sw, &spos, &op, &ow, &opos) != S_OK) return {};
  std::vector<unsigned char> alpha;
  for (std::size_t i = 3; i < shadow.size(); i += 4) alpha.push_back(shadow[i]);
  return alpha;
}

class FloorFarFromOrigin : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(FloorFarFromOrigin, ChangesAsDocumented) {
  const PrecisionCase& c = GetParam();
  const std::vector<unsigned char> nearShadow = FloorShadowAlpha(c.angle, c.scale, kOrigin);
  const std::vector<unsigned char> farShadow = FloorShadowAlpha(c.angle, c.scale, CIntPair(c.distance, c.distance));
  ASSERT_FALSE(nearShadow.empty());
  ASSERT_EQ(farShadow.size(), nearShadow.size());
  int changed = 0;
  long sum = 0;
  for (std::size_t i = 0; i < farShadow.size(); ++i) {
    changed += farShadow[i] != nearShadow[i];
    sum += farShadow[i];
  }
  EXPECT_EQ(changed, c.bytesChanged);
  EXPECT_EQ(sum, c.alphaSum);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FloorFarFromOrigin,
    ::testing::Values(
        // 945 shadow bytes, alpha sum 24542 at the origin.
        PrecisionCase{30, 1.0f, 10000, 0, 24542}, PrecisionCase{30, 1.0f, 100000, 4, 24540},
        PrecisionCase{30, 1.0f, 1000000, 18, 24534}, PrecisionCase{30, 1.0f, 16000000, 212, 24533},
        PrecisionCase{30, 1.0f, 1000000000, 614, 21442},
        // 336 shadow bytes, alpha sum 12300 at the origin.
        PrecisionCase{0, 0.5f, 1000000, 0, 12300}, PrecisionCase{0, 0.5f, 8388608, 106, 12330},
        PrecisionCase{0, 0.5f, 100000000, 268, 11806}, PrecisionCase{0, 0.5f, 1000000000, 236, 0}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

}  // namespace
