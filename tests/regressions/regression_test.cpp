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

}  // namespace
