// Regression rows, one per fixed bug found by fuzz/ (the input that found
// it is named) or by the fault scenarios. Some component rows were undefined
// behaviour that only UBSan reports (tools/sanitize.sh); a plain build may
// have passed them by luck.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "installer/engine/action_list.h"
#include "installer/engine/uninstall_log.h"
#include "platform/sim/sim_machine.h"
#include "shadow/component/comumbracast.h"

namespace {

// ---- Component: sizes whose element count is valid but whose byte or
// shadow arithmetic leaves 32 bits. No pixel is read in any of them. ----

struct SizeCase {
  const char* bug;
  int shadowType;
  CIntPair objectWidHei;
  bool render;  // RenderShadow (else GetShadowRect)
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.bug; }

class ComponentSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ComponentSizes, GiveAResultWithoutOverflow) {
  const SizeCase& c = GetParam();
  CComUmbracast object;
  object.SetParameters(&c.shadowType, nullptr, nullptr, nullptr, nullptr, nullptr);
  unsigned char pixels[4] = {0, 0, 0, 0};
  unsigned char* pp = pixels;
  CIntPair widHei = c.objectWidHei, position(0, 0);
  CIntPair *wp = &widHei, *pos = &position;
  if (c.render) {
    unsigned char shadow[4] = {1, 2, 3, 4};
    unsigned char* sp = shadow;
    CIntPair shadowWidHei(1, 1), shadowPosition(0, 0);
    CIntPair *sw = &shadowWidHei, *spos = &shadowPosition;
    const HRESULT hr = object.RenderShadow(&sp, &sw, &spos, &pp, &wp, &pos);
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL);
  } else {
    CIntPair shadowWidHei(-7, -7), shadowPosition(-7, -7);
    const HRESULT hr = object.GetShadowRect(&shadowWidHei, &shadowPosition, &pp, &wp, &pos);
    // A shadow too wide for 32 bits cannot be described: E_FAIL, nothing written.
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(shadowWidHei, CIntPair(-7, -7));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, ComponentSizes,
    ::testing::Values(
        // fuzz_umbracast_compute, input 0x5B: the row step 4 x width of an
        // object with no rows overflows in CAlphaChannel::GetSteps.
        SizeCase{"GetSteps 4 x 2147483647 (shadow/raster/alpha_channel.cpp)", 1, CIntPair(2147483647, 0), true},
        // fuzz_umbracast_compute: the wall shadow's width, object width +
        // kernel width - 1, overflows in CKernelWall::GetShadowRect.
        SizeCase{"wall shadow width 2147483647 + 14 (shadow/kernels/kernel_wall.cpp)", 1,
                 CIntPair(2147483647, 0), false}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

// ---- Component: a floor fit for an area far taller than wide converts a
// height beyond 32 bits to int (fuzz_umbracast_compute, input
// crash-c0a27048...: shadow/kernels/kernel_floor_geometry.cpp, fitHeight). ----

struct FitCase {
  const char* bug;
  CIntPair area;
};
std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.bug; }

class FloorFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(FloorFit, GivesAFitOrEFailWithoutOverflow) {
  CComUmbracast object;
  const int floor = CComUmbracast::SHADOW_FLOOR;
  object.SetParameters(&floor, nullptr, nullptr, nullptr, nullptr, nullptr);
  CIntPair area = GetParam().area;
  CIntPair* ap = &area;
  CIntPair size(-7, -7), offset(-7, -7);
  const HRESULT hr = object.FitObject(&size, &offset, &ap, 0);
  ASSERT_TRUE(hr == S_OK || hr == E_FAIL);
  if (hr == S_OK) {
    EXPECT_GE(size.x, 1);
    EXPECT_GE(size.y, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FloorFit,
                         ::testing::Values(FitCase{"one pixel wide, 2147483647 high", CIntPair(1, 2147483647)},
                                           FitCase{"two pixels wide, 2147483647 high", CIntPair(2, 2147483647)},
                                           FitCase{"negative width, 2147483647 high", CIntPair(-5, 2147483647)}),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// ---- Installer: the uninstall log reports success though nothing was
// written (fuzz_install_files with a full disk; the fault scenario of a
// reinstall over a full disk). ----

TEST(UninstallLogRegression, AFullDiskIsAFailureNotASuccess) {
  platform::sim::CSimMachine machine;
  const std::string root = "C:\\Program Files\\Nimbra\\Pagemint";
  const std::string earlier = "<UnInstall Infomation>\r\n1 C:\\Program Files\\Nimbra\\Pagemint\\Old.txt\r\n";
  machine.files.PutFile(root + "\\PM.UNI", earlier);
  machine.files.SetDiskFull('C', true);
  ActionEntry end = {ACTION_END, nullptr, nullptr};
  ActionList list = AddAction(&end, ACTION_FILE, (root + "\\Pagemint.exe").c_str());
  const int result = WriteUninstallLog(root.c_str(), &list);
  std::string log;
  machine.files.GetFile(root + "\\PM.UNI", &log);
  // The section is not on disk, so the run must be told (and warn the user
  // that the product must be uninstalled by hand).
  EXPECT_EQ(log, earlier);
  EXPECT_EQ(result, 0) << "WriteUninstallLog (installer/engine/uninstall_log.cpp) ignores failed writes";
  while (list != &end) list = PopAction(list);
}

// ---- Component: positions far apart, whose difference leaves 32 bits
// (fuzz_umbracast_compute with extreme positions: shadow/raster/int_pair.h
// operator-, shadow/kernels/kernel_floor_row.cpp). RenderShadow now refuses
// positions whose placements would leave 32 bits. ----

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

// ---- Component: a wall fit for an area at the ends of the int range
// subtracted the blur margin and the object size with overflow
// (fuzz_umbracast_compute, a FitObject of area (-2147483648, ...):
// shadow/kernels/kernel_wall.cpp). ----

class WallFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WallFit, GivesAFitOrEFailWithoutOverflow) {
  CComUmbracast object;
  CIntPair area = GetParam().area;
  CIntPair* ap = &area;
  CIntPair size(-7, -7), offset(-7, -7);
  const HRESULT hr = object.FitObject(&size, &offset, &ap, 0);
  ASSERT_TRUE(hr == S_OK || hr == E_FAIL);
  if (hr == S_OK) {
    EXPECT_GE(size.x, 1);
    EXPECT_GE(size.y, 1);
  } else {
    EXPECT_EQ(size, CIntPair(-7, -7));
    EXPECT_EQ(offset, CIntPair(-7, -7));
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, WallFit,
                         ::testing::Values(FitCase{"the smallest width", CIntPair(-2147483647 - 1, 50)},
                                           FitCase{"the smallest height", CIntPair(100, -2147483647 - 1)},
                                           FitCase{"the largest area", CIntPair(2147483647, 2147483647)}),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

}  // namespace
