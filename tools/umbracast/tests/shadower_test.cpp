// The tool's use of the shadower object's parameter methods: clamping is
// left to the object and reported from what it stores.
#include "tools/umbracast/shadower.h"

#include <gtest/gtest.h>

namespace {

TEST(Shadower, ClampedValuesAreReportedAsTheObjectStoresThem) {
  struct Case {
    const char* name;
    void (*request)(RequestedParameters&);
    std::vector<std::string> notes;
  } cases[] = {
      {"blur above", [](RequestedParameters& r) { r.blur = 40; }, {"blur 40 clamped to 31"}},
      {"blur below", [](RequestedParameters& r) { r.blur = -1; }, {"blur -1 clamped to 0"}},
      {"opacity", [](RequestedParameters& r) { r.opacity = 1.5f; }, {"opacity 1.5 clamped to 1"}},
      {"offset", [](RequestedParameters& r) { r.offset = CIntPair(40, -50); }, {"offset 40,-50 clamped to 32,-32"}},
      {"angle", [](RequestedParameters& r) { r.angle = 46; }, {"angle 46 clamped to 45"}},
      {"scale", [](RequestedParameters& r) { r.scale = 0.05f; }, {"scale 0.05 clamped to 0.1"}},
      {"baseline", [](RequestedParameters& r) { r.baseline = 2.0f; }, {"baseline 2 clamped to 1"}},
      {"several, in parameter order",
       [](RequestedParameters& r) {
         r.angle = -90;
         r.blur = 32;
         r.opacity = -0.2f;
       },
       {"opacity -0.2 clamped to 0", "blur 32 clamped to 31", "angle -90 clamped to -45"}},
      {"in range, at the ends, and type 7 (never clamped)",
       [](RequestedParameters& r) {
         r.shadowType = 7;
         r.opacity = 0.0f;
         r.blur = 31;
         r.offset = CIntPair(-32, 32);
         r.angle = 45;
         r.scale = 0.1f;
         r.baseline = 0.0f;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowerReference shadower;
    ASSERT_NE(shadower.get(), nullptr);
    RequestedParameters requested;
    c.request(requested);
    EXPECT_EQ(ApplyParameters(*shadower.get(), requested), c.notes);
  }
}

TEST(Shadower, UnrequestedParametersKeepTheObjectsDefaults) {
  ShadowerReference shadower;
  ASSERT_NE(shadower.get(), nullptr);
  RequestedParameters requested;
  requested.blur = 3;
  ApplyParameters(*shadower.get(), requested);
  ShadowParameters p = ReadParameters(*shadower.get());
  EXPECT_EQ(p.blur, 3);
  EXPECT_EQ(p.shadowType, 1);
  EXPECT_EQ(p.opacity, 0.5f);
  EXPECT_EQ(p.offset, CIntPair(10, 10));
  EXPECT_EQ(p.baseline, 1.0f);
}

TEST(Shadower, BaselineRangeIsFoundWithoutDisturbingTheBaseline) {
  ShadowerReference shadower;
  ASSERT_NE(shadower.get(), nullptr);
  const float baseline = 0.25f;
  shadower->SetBaseline(&baseline);
  ParameterRanges ranges = ReadRanges(*shadower.get());
  EXPECT_EQ(ranges.baselineMin, 0.0f);
  EXPECT_EQ(ranges.baselineMax, 1.0f);
  float after = 0;
  shadower->GetBaseline(&after);
  EXPECT_EQ(after, 0.25f);
}

TEST(Shadower, FloatsPrintAsTheyWereTyped) {
  struct Case { float value; const char* text; } cases[] = {
      {0.1f, "0.1"}, {0.3f, "0.3"}, {1.0f, "1"}, {1.5f, "1.5"}, {-0.2f, "-0.2"}, {0.123456789f, "0.12345679"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
}

}  // namespace
