#include "platform/win32/idle_line_win32.h"

#include <cstring>
#include <new>

#include "platform/threads.h"

namespace platform::win32 {

namespace {

// A line whose texts are painted when its thread is idle. Its newest text
// is kept here and given at once to every reader of the line's text; the
// control itself takes it when it next paints. So a thread that sets text
// after text on a line of another thread's page waits for neither the
// painting nor that thread. The record and the control's own procedure hang
// on GWLP_USERDATA, which static controls leave to the program; one lock
// guards every line, so that a line's record is not freed while another
// thread writes into it.
struct CIdleLine {
  WNDPROC own = nullptr;
  char text[1024] = "";
  bool handedOver = true;  // the control holds text already
};
CriticalSection g_idleLinesLock;

// Gives the control the newest text before it paints it.
void HandOver(HWND hwnd, CIdleLine* line) {
  char text[sizeof line->text];
  {
    CriticalSectionGuard guard(g_idleLinesLock);
    if (line->handedOver) return;
    std::strcpy(text, line->text);
    line->handedOver = true;
  }
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT CALLBACK IdleLineProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* line = reinterpret_cast<CIdleLine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_SETTEXT: {
      // Set through the window manager (SetWindowTextA on the line's own
      // thread): stored as it comes, painted later all the same.
      const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      {
        CriticalSectionGuard guard(g_idleLinesLock);
        const bool fits = std::strlen(text) < sizeof line->text;
        std::strcpy(line->text, fits ? text : "");
        line->handedOver = true;
      }
      const LRESULT stored = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return stored;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_PAINT:
    case WM_PRINTCLIENT:
      HandOver(hwnd, line);
      break;
    case WM_NCDESTROY: {
      const WNDPROC own = line->own;
      {
        CriticalSectionGuard guard(g_idleLinesLock);
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      }
      delete line;
      return CallWindowProcA(own, hwnd, msg, wParam, lParam);
    }
  }
  return CallWindowProcA(line->own, hwnd, msg, wParam, lParam);
}

// The record of a line painted when idle; null for any other window. The
// caller holds the lock or runs on the line's thread.
CIdleLine* IdleLineOf(HWND hwnd) {
  if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(IdleLineProcedure))
    return nullptr;
  return reinterpret_cast<CIdleLine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

}  // namespace

bool MakeIdleLine(HWND hwnd) {
  if (IdleLineOf(hwnd)) return true;
  CIdleLine* line = new (std::nothrow) CIdleLine;
  if (!line) return false;
  line->own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  GetWindowTextA(hwnd, line->text, sizeof line->text);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(line));
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IdleLineProcedure));
  return true;
}

bool SetIdleLineText(HWND hwnd, const char* text) {
  {
    CriticalSectionGuard guard(g_idleLinesLock);
    CIdleLine* line = IdleLineOf(hwnd);
    if (!line || std::strlen(text) >= sizeof line->text) return false;
    std::strcpy(line->text, text);
    line->handedOver = false;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

}  // namespace platform::win32
