// The user-interface contract, run against this build's backend: the
// simulated one on the host, Win32 under Wine. Only what needs no dialog
// template is held to it here; the pages themselves are exercised by the
// wizard's tests on the host and its Wine test.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui.h"

#ifdef _WIN32
#include "platform/win32/ui_win32.h"
#else
#include "platform/sim/sim_ui.h"
#endif

namespace {

using namespace platform;

class UiContract : public ::testing::Test {
 protected:
#ifdef _WIN32
  win32::CWin32Ui m_ui{win32::RunningProgramModule()};
#else
  sim::CSimUi m_ui;
#endif
};

TEST_F(UiContract, TheQuitRequestEndsTheMessageLoopWithItsCode) {
  for (int code : {3, 0}) {
    m_ui.PostQuit(code);
    EXPECT_EQ(m_ui.RunMessageLoop(), code);
  }
}

TEST_F(UiContract, NoWindowHasNoControlsAndAnEmptyText) {
  EXPECT_EQ(m_ui.GetControl(nullptr, 1003), nullptr);
  char text[8];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(m_ui.GetText(nullptr, text, sizeof text), 0);
  EXPECT_EQ(text[0], '\0');
}

TEST_F(UiContract, TheScreenHasASize) {
  Size screen = m_ui.GetScreenSize();
  EXPECT_GT(screen.width, 0);
  EXPECT_GT(screen.height, 0);
}

}  // namespace
