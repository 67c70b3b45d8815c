#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "shadow/component/comumbracast.h"

namespace {

// All seven parameters read back at once.
struct Parameters {
  int shadowType;
  float opacity;
  int blur;
  CIntPair offset;
  int angle;
  float scale;
  float baseline;
};

Parameters Read(CComUmbracast& object) {
  Parameters p{};
  object.GetParameters(&p.shadowType, &p.opacity, &p.blur, &p.offset, &p.angle, &p.scale);
  object.GetBaseline(&p.baseline);
  return p;
}

const Parameters kDefaults = {1, 0.5f, 7, CIntPair(10, 10), 0, 1.0f, 1.0f};

void ExpectParameters(const Parameters& actual, const Parameters& expected) {
  EXPECT_EQ(actual.shadowType, expected.shadowType);
  EXPECT_EQ(actual.opacity, expected.opacity);
  EXPECT_EQ(actual.blur, expected.blur);
  EXPECT_EQ(actual.offset, expected.offset);
  EXPECT_EQ(actual.angle, expected.angle);
  EXPECT_EQ(actual.scale, expected.scale);
  EXPECT_EQ(actual.baseline, expected.baseline);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(ComUmbracastParameters, NewObjectHasDefaultsAndClearFlags) {
  CComUmbracast object;
  ExpectParameters(Read(object), kDefaults);
  EXPECT_EQ(object.GetAlphaInverted(), 0);
  EXPECT_EQ(object.GetBottomUp(), 0);
}

// Each row sets one parameter alone; the other six must keep their defaults,
// which also catches a setter writing to the wrong field.
TEST(ComUmbracastParameters, SettersStoreAndClampOneParameterEach) {
  struct Row {
    const char* name;
    void (*set)(CComUmbracast&);
    Parameters expected;
  };
  const Parameters d = kDefaults;
  auto with = [&d](auto change) {
    Parameters p = d;
    change(p);
    return p;
  };
  const Row rows[] = {
      {"type 7 kept", [](CComUmbracast& o) { const int v = 7; o.SetParameters(&v, nullptr, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.shadowType = 7; })},
      {"type -3 kept", [](CComUmbracast& o) { const int v = -3; o.SetParameters(&v, nullptr, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.shadowType = -3; })},
      {"opacity 0.3", [](CComUmbracast& o) { const float v = 0.3f; o.SetParameters(nullptr, &v, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.opacity = 0.3f; })},
      {"opacity 1.5", [](CComUmbracast& o) { const float v = 1.5f; o.SetParameters(nullptr, &v, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.opacity = 1.0f; })},
      {"opacity -0.2", [](CComUmbracast& o) { const float v = -0.2f; o.SetParameters(nullptr, &v, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.opacity = 0.0f; })},
      {"opacity NaN", [](CComUmbracast& o) { o.SetParameters(nullptr, &kNaN, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.opacity = 0.0f; })},
      {"opacity inf", [](CComUmbracast& o) { o.SetParameters(nullptr, &kInf, nullptr, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.opacity = 1.0f; })},
      {"blur 32", [](CComUmbracast& o) { const int v = 32; o.SetParameters(nullptr, nullptr, &v, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.blur = 31; })},
      {"blur -1", [](CComUmbracast& o) { const int v = -1; o.SetParameters(nullptr, nullptr, &v, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.blur = 0; })},
      {"blur 31", [](CComUmbracast& o) { const int v = 31; o.SetParameters(nullptr, nullptr, &v, nullptr, nullptr, nullptr); },
       with([](Parameters& p) { p.blur = 31; })},
      {"offset (40,-50)", [](CComUmbracast& o) { const CIntPair v(40, -50); o.SetParameters(nullptr, nullptr, nullptr, &v, nullptr, nullptr); },
       with([](Parameters& p) { p.offset = CIntPair(32, -32); })},
      {"offset (-33,5)", [](CComUmbracast& o) { const CIntPair v(-33, 5); o.SetParameters(nullptr, nullptr, nullptr, &v, nullptr, nullptr); },
       with([](Parameters& p) { p.offset = CIntPair(-32, 5); })},
      {"angle 46", [](CComUmbracast& o) { const int v = 46; o.SetParameters(nullptr, nullptr, nullptr, nullptr, &v, nullptr); },
       with([](Parameters& p) { p.angle = 45; })},
      {"angle -46", [](CComUmbracast& o) { const int v = -46; o.SetParameters(nullptr, nullptr, nullptr, nullptr, &v, nullptr); },
       with([](Parameters& p) { p.angle = -45; })},
      {"angle -20", [](CComUmbracast& o) { const int v = -20; o.SetParameters(nullptr, nullptr, nullptr, nullptr, &v, nullptr); },
       with([](Parameters& p) { p.angle = -20; })},
      {"scale 0.05", [](CComUmbracast& o) { const float v = 0.05f; o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &v); },
       with([](Parameters& p) { p.scale = 0.1f; })},
      {"scale NaN", [](CComUmbracast& o) { o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &kNaN); },
       with([](Parameters& p) { p.scale = 0.1f; })},
      {"scale -inf", [](CComUmbracast& o) { const float v = -kInf; o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &v); },
       with([](Parameters& p) { p.scale = 0.1f; })},
      {"scale 2", [](CComUmbracast& o) { const float v = 2.0f; o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &v); },
       with([](Parameters& p) { p.scale = 1.0f; })},
      {"scale 0.5", [](CComUmbracast& o) { const float v = 0.5f; o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &v); },
       with([](Parameters& p) { p.scale = 0.5f; })},
      {"baseline 2", [](CComUmbracast& o) { const float v = 2.0f; o.SetBaseline(&v); },
       with([](Parameters& p) { p.baseline = 1.0f; })},
      {"baseline -1", [](CComUmbracast& o) { const float v = -1.0f; o.SetBaseline(&v); },
       with([](Parameters& p) { p.baseline = 0.0f; })},
      {"baseline NaN", [](CComUmbracast& o) { o.SetBaseline(&kNaN); },
       with([](Parameters& p) { p.baseline = 0.0f; })},
      {"baseline 0.25", [](CComUmbracast& o) { const float v = 0.25f; o.SetBaseline(&v); },
       with([](Parameters& p) { p.baseline = 0.25f; })},
      {"baseline null", [](CComUmbracast& o) { o.SetBaseline(nullptr); }, d},
      {"all null", [](CComUmbracast& o) { o.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }, d},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CComUmbracast object;
    row.set(object);
    ExpectParameters(Read(object), row.expected);
  }
}

// The scale floor is the single-precision value nearest to 0.1, not the double.
TEST(ComUmbracastParameters, ScaleFloorIsSinglePrecisionTenth) {
  CComUmbracast object;
  const float tiny = 0.0f;
  object.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &tiny);
  float scale = 0;
  object.GetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, &scale);
  EXPECT_EQ(scale, 0.1f);
  EXPECT_NE(static_cast<double>(scale), 0.1);
  float scaleMin = 0;
  object.GetAngleAndScaleRanges(nullptr, nullptr, &scaleMin, nullptr);
  EXPECT_EQ(scaleMin, 0.1f);
}

TEST(ComUmbracastParameters, SetParametersAppliesAllSixArguments) {
  CComUmbracast object;
  const int type = 0, blur = 3, angle = -30;
  const float opacity = 0.75f, scale = 0.5f;
  const CIntPair offset(-4, 6);
  object.SetParameters(&type, &opacity, &blur, &offset, &angle, &scale);
  ExpectParameters(Read(object), {0, 0.75f, 3, CIntPair(-4, 6), -30, 0.5f, 1.0f});
}

TEST(ComUmbracastParameters, GettersWriteOnlyToNonNullArguments) {
  CComUmbracast object;
  object.GetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  object.GetBaseline(nullptr);
  object.GetOpacityRange(nullptr, nullptr);
  object.GetBlurRange(nullptr, nullptr);
  object.GetOffsetRange(nullptr, nullptr);
  object.GetAngleAndScaleRanges(nullptr, nullptr, nullptr, nullptr);

  int blur = -99, angle = -99;
  CIntPair offset(-99, -99);
  object.GetParameters(nullptr, nullptr, &blur, nullptr, &angle, nullptr);
  EXPECT_EQ(blur, 7);
  EXPECT_EQ(angle, 0);
  object.GetParameters(nullptr, nullptr, nullptr, &offset, nullptr, nullptr);
  EXPECT_EQ(offset, CIntPair(10, 10));
}

TEST(ComUmbracastParameters, RangesAreReportedAndNullsSkipped) {
  CComUmbracast object;
  float opMin = -9, opMax = -9;
  object.GetOpacityRange(&opMin, &opMax);
  EXPECT_EQ(opMin, 0.0f);
  EXPECT_EQ(opMax, 1.0f);

  int blurMin = -9, blurMax = -9;
  object.GetBlurRange(&blurMin, &blurMax);
  EXPECT_EQ(blurMin, 0);
  EXPECT_EQ(blurMax, 31);

  CIntPair offMin(-9, -9), offMax(-9, -9);
  object.GetOffsetRange(&offMin, &offMax);
  EXPECT_EQ(offMin, CIntPair(-32, -32));
  EXPECT_EQ(offMax, CIntPair(32, 32));

  int angleMin = -9, angleMax = -9;
  float scaleMin = -9, scaleMax = -9;
  object.GetAngleAndScaleRanges(&angleMin, &angleMax, &scaleMin, &scaleMax);
  EXPECT_EQ(angleMin, -45);
  EXPECT_EQ(angleMax, 45);
  EXPECT_EQ(scaleMin, 0.1f);
  EXPECT_EQ(scaleMax, 1.0f);

  // Skipping one argument of a pair still writes the other.
  float onlyMax = -9;
  object.GetOpacityRange(nullptr, &onlyMax);
  EXPECT_EQ(onlyMax, 1.0f);
  int onlyAngleMax = -9;
  object.GetAngleAndScaleRanges(nullptr, &onlyAngleMax, nullptr, nullptr);
  EXPECT_EQ(onlyAngleMax, 45);
}

TEST(ComUmbracastParameters, FlagsAreStoredAsGivenAndSurviveDefaults) {
  CComUmbracast object;
  EXPECT_EQ(object.SetAlphaInverted(1), S_OK);
  EXPECT_EQ(object.SetBottomUp(1), S_OK);
  const int type = 0, blur = 20;
  object.SetParameters(&type, nullptr, &blur, nullptr, nullptr, nullptr);
  const float baseline = 0.5f;
  object.SetBaseline(&baseline);

  object.SetDefaultParameters();
  ExpectParameters(Read(object), kDefaults);
  EXPECT_EQ(object.GetAlphaInverted(), 1);
  EXPECT_EQ(object.GetBottomUp(), 1);

  EXPECT_EQ(object.SetAlphaInverted(-5), S_OK);
  EXPECT_EQ(object.SetBottomUp(0), S_OK);
  EXPECT_EQ(object.GetAlphaInverted(), -5);
  EXPECT_EQ(object.GetBottomUp(), 0);
}
