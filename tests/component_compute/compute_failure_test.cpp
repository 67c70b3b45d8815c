// Every failure of a computation is E_FAIL, with nothing written.
#include <gtest/gtest.h>

#include <vector>

#include "shadow/raster/component_error.h"
#include "tests/component_compute/compute_test_support.h"

namespace {

const CIntPair UNTOUCHED(-12345, 54321);

TEST(ComputeFailure, CheckInputPtrsRejectsAnyNullPointer) {
  const int value = 1;
  const void* p = &value;
  EXPECT_NO_THROW(CComUmbracast::CheckInputPtrs(p, p, p, p, p, p));
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const void* a[6] = {p, p, p, p, p, p};
    a[slot] = nullptr;
    try {
      CComUmbracast::CheckInputPtrs(a[0], a[1], a[2], a[3], a[4], a[5]);
      ADD_FAILURE() << "no error raised";
    } catch (const CComponentError& error) {
      EXPECT_STREQ(error.Message(), "CComUmbracast::CheckInputPtrs()\n\nOne or more input pointers are null\n");
    }
  }
}

// The six argument variables of RenderShadow, any one of which a case can
// take away: its address (the argument itself null) or the pointer held.
struct RenderArguments {
  ClientPixmap shadow{6, 5, CIntPair(0, 0), 0x3C};
  ClientPixmap object{3, 3, CIntPair(1, 1), 0xFF};
  unsigned char** shadowPixels = &shadow.pixels;
  CIntPair** shadowWidHei = &shadow.widHeiPointer;
  CIntPair** shadowPosition = &shadow.positionPointer;
  unsigned char** objectPixels = &object.pixels;
  CIntPair** objectWidHei = &object.widHeiPointer;
  CIntPair** objectPosition = &object.positionPointer;

  HRESULT Call(CComUmbracast& shadower) {
    return shadower.RenderShadow(shadowPixels, shadowWidHei, shadowPosition, objectPixels, objectWidHei,
                                 objectPosition);
  }
};

TEST(ComputeFailure, RenderShadowLeavesTheShadowPixmapUnchanged) {
  struct Case {
    const char* name;
    void (*spoil)(RenderArguments&);
  };
  const Case cases[] = {
      {"shadow pixels address", [](RenderArguments& a) { a.shadowPixels = nullptr; }},
      {"shadow pixels", [](RenderArguments& a) { a.shadow.pixels = nullptr; }},
      {"shadow WidHei address", [](RenderArguments& a) { a.shadowWidHei = nullptr; }},
      {"shadow WidHei", [](RenderArguments& a) { a.shadow.widHeiPointer = nullptr; }},
      {"shadow position address", [](RenderArguments& a) { a.shadowPosition = nullptr; }},
      {"shadow position", [](RenderArguments& a) { a.shadow.positionPointer = nullptr; }},
      {"object pixels address", [](RenderArguments& a) { a.objectPixels = nullptr; }},
      {"object pixels", [](RenderArguments& a) { a.object.pixels = nullptr; }},
      {"object WidHei address", [](RenderArguments& a) { a.objectWidHei = nullptr; }},
      {"object WidHei", [](RenderArguments& a) { a.object.widHeiPointer = nullptr; }},
      {"object position address", [](RenderArguments& a) { a.objectPosition = nullptr; }},
      {"object position", [](RenderArguments& a) { a.object.positionPointer = nullptr; }},
      {"object WidHei (-1, 5)", [](RenderArguments& a) { a.object.widHei = CIntPair(-1, 5); }},
      {"object WidHei (3, -1)", [](RenderArguments& a) { a.object.widHei = CIntPair(3, -1); }},
      {"object WidHei beyond 2^31 elements", [](RenderArguments& a) { a.object.widHei = CIntPair(65536, 32768); }},
      {"shadow WidHei (-1, 5)", [](RenderArguments& a) { a.shadow.widHei = CIntPair(-1, 5); }},
      {"shadow WidHei beyond 2^31 elements", [](RenderArguments& a) { a.shadow.widHei = CIntPair(46341, 46341); }},
  };
  for (int type : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (type == 0 ? "floor: " : "wall: ") << c.name);
      CComUmbracast shadower;
      SetWall(shadower, type, 1.0f, 3, CIntPair(1, 1));
      RenderArguments arguments;
      // The same call succeeds and writes before the argument is spoilt.
      {
        RenderArguments good;
        ASSERT_EQ(good.Call(shadower), S_OK);
        ASSERT_NE(good.shadow.bytes, arguments.shadow.bytes);
      }
      c.spoil(arguments);
      const std::vector<unsigned char> before = arguments.shadow.bytes;
      EXPECT_EQ(arguments.Call(shadower), E_FAIL);
      EXPECT_EQ(arguments.shadow.bytes, before);
    }
  }
}

TEST(ComputeFailure, GetShadowRectWritesNeitherOutArgument) {
  struct Case {
    const char* name;
    bool nullWidHeOut;
    bool nullPositionOut;
    int spoiltInput;  // 0 none, 1 pixels, 2 WidHei, 3 position (address), 4-6 the same held pointers
    CIntPair widHei;
  };
  const Case cases[] = {
      {"null shadow WidHei", true, false, 0, CIntPair(3, 3)},
      {"null shadow position", false, true, 0, CIntPair(3, 3)},
      {"object pixels address", false, false, 1, CIntPair(3, 3)},
      {"object WidHei address", false, false, 2, CIntPair(3, 3)},
      {"object position address", false, false, 3, CIntPair(3, 3)},
      {"object pixels", false, false, 4, CIntPair(3, 3)},
      {"object WidHei", false, false, 5, CIntPair(3, 3)},
      {"object position", false, false, 6, CIntPair(3, 3)},
      {"object WidHei (-1, 5)", false, false, 0, CIntPair(-1, 5)},
  };
  for (int type : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (type == 0 ? "floor: " : "wall: ") << c.name);
      CComUmbracast shadower;
      SetWall(shadower, type, 1.0f, 3, CIntPair(1, 1));
      ClientPixmap object(3, 3, CIntPair(1, 1), 0xFF);
      object.widHei = c.widHei;
      unsigned char** pixels = &object.pixels;
      CIntPair** widHei = &object.widHeiPointer;
      CIntPair** position = &object.positionPointer;
      if (c.spoiltInput == 1) pixels = nullptr;
      if (c.spoiltInput == 2) widHei = nullptr;
      if (c.spoiltInput == 3) position = nullptr;
      if (c.spoiltInput == 4) object.pixels = nullptr;
      if (c.spoiltInput == 5) object.widHeiPointer = nullptr;
      if (c.spoiltInput == 6) object.positionPointer = nullptr;
      CIntPair outWidHei = UNTOUCHED;
      CIntPair outPosition = UNTOUCHED;
      EXPECT_EQ(shadower.GetShadowRect(c.nullWidHeOut ? nullptr : &outWidHei,
                                       c.nullPositionOut ? nullptr : &outPosition, pixels, widHei, position),
                E_FAIL);
      EXPECT_EQ(outWidHei, UNTOUCHED);
      EXPECT_EQ(outPosition, UNTOUCHED);
    }
  }
}

TEST(ComputeFailure, FitObjectWritesNeitherOutArgument) {
  struct Case {
    const char* name;
    bool nullSize;
    bool nullOffset;
    bool nullAreaAddress;
    bool nullArea;
  };
  const Case cases[] = {
      {"null size", true, false, false, false},
      {"null offset", false, true, false, false},
      {"null area address", false, false, true, false},
      {"null area", false, false, false, true},
  };
  for (int type : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (type == 0 ? "floor: " : "wall: ") << c.name);
      CComUmbracast shadower;
      SetWall(shadower, type, 1.0f, 3, CIntPair(1, 1));
      CIntPair area(100, 50);
      CIntPair* areaPointer = c.nullArea ? nullptr : &area;
      CIntPair size = UNTOUCHED;
      CIntPair offset = UNTOUCHED;
      EXPECT_EQ(shadower.FitObject(c.nullSize ? nullptr : &size, c.nullOffset ? nullptr : &offset,
                                   c.nullAreaAddress ? nullptr : &areaPointer, 0),
                E_FAIL);
      EXPECT_EQ(size, UNTOUCHED);
      EXPECT_EQ(offset, UNTOUCHED);
    }
  }
}

}  // namespace
