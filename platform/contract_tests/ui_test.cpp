// The user-interface contract, run against this build's backend: the
// simulated one on the host, Win32 under Wine. Only what needs no dialog
// template is held to it here; the pages themselves are exercised by the
// wizard's tests on the host and its Wine test.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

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

#ifdef _WIN32
// Two static lines on a window of another thread, as the progress page's.
class TwoLines {
 public:
  TwoLines() {
    m_thread = CreateThread(nullptr, 0, Run, this, 0, &m_threadId);
    WaitForSingleObject(m_ready, 10000);
  }
  ~TwoLines() {
    PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread, 10000);
    CloseHandle(m_thread);
    CloseHandle(m_ready);
  }
  Window Line(int i) const { return m_lines[i]; }

  // Waits until the window's thread has painted whatever was invalid.
  bool Painted(int i) const {
    for (int tries = 0; tries < 500; ++tries) {
      SendMessageA(m_window, WM_NULL, 0, 0);
      if (!GetUpdateRect(m_lines[i], nullptr, FALSE)) return true;
      Sleep(2);
    }
    return false;
  }

  // The line's pixels as drawn on the screen.
  std::string Pixels(int i) const {
    std::string pixels;
    HDC dc = GetDC(m_lines[i]);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 200; ++x) pixels += std::to_string(GetPixel(dc, x, y)) + ",";
    ReleaseDC(m_lines[i], dc);
    return pixels;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<TwoLines*>(self)->Loop();
    return 0;
  }
  void Loop() {
    m_window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 120,
                               nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 2; ++i)
      m_lines[i] = CreateWindowExA(0, "STATIC", "(Status)", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP,
                                   10, 10 + 30 * i, 200, 16, m_window, nullptr, nullptr, nullptr);
    SetEvent(m_ready);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DestroyWindow(m_window);
  }

  HANDLE m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HWND m_window = nullptr;
  HWND m_lines[2] = {};
};

TEST_F(UiContract, ATextPaintedWhenIdleIsStoredAtOnceAndLooksTheSame) {
  TwoLines lines;
  m_ui.PaintTextWhenIdle(lines.Line(0));
  m_ui.PaintTextWhenIdle(lines.Line(0));  // a second request changes nothing
  std::string seen[3];
  int round = 0;
  for (const char* text : {"Pagemint.exe", "Help\\Index.htm", ""}) {
    ASSERT_TRUE(m_ui.SetText(lines.Line(0), text));
    char shown[32];
    m_ui.GetText(lines.Line(0), shown, sizeof shown);
    EXPECT_STREQ(text, shown) << "stored before SetText returns";
    ASSERT_TRUE(m_ui.SetText(lines.Line(1), text));
    ASSERT_TRUE(lines.Painted(0));
    ASSERT_TRUE(lines.Painted(1));
    seen[round] = lines.Pixels(0);
    EXPECT_EQ(lines.Pixels(1), seen[round++]) << text;
  }
  EXPECT_NE(seen[0], seen[1]) << "each text is painted";
  EXPECT_NE(seen[1], seen[2]);
}
#endif

}  // namespace
