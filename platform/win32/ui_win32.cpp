#include "platform/win32/ui_win32.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/idle_line_win32.h"

namespace platform::win32 {

namespace {

HWND AsHwnd(Window window) { return static_cast<HWND>(window); }
HDC AsHdc(DrawingContext dc) { return static_cast<HDC>(dc); }

// A GDI object made here, deleted when it goes out of scope.
class CGdiObject {
 public:
  explicit CGdiObject(HGDIOBJ object) : m_object(object) {}
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() {
    if (m_object) DeleteObject(m_object);
  }
  HGDIOBJ get() const { return m_object; }

 private:
  HGDIOBJ m_object;
};

// Selects an object into a DC and puts the previous one back on scope exit.
class CSelectedObject {
 public:
  CSelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
  CSelectedObject(const CSelectedObject&) = delete;
  CSelectedObject& operator=(const CSelectedObject&) = delete;
  ~CSelectedObject() {
    if (m_previous && m_previous != HGDI_ERROR) SelectObject(m_dc, m_previous);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// Translates the dialog messages a page handles into PageEvents. The page
// procedure travels in DialogBoxParamA's parameter and is kept in DWLP_USER.
INT_PTR CALLBACK PageThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
  auto procedure = reinterpret_cast<PageProcedure>(GetWindowLongPtrA(hwnd, DWLP_USER));
  if (!procedure) return FALSE;
  PageMessage message;
  switch (msg) {
    case WM_INITDIALOG:
      message.event = PageEvent::Open;
      break;
    case WM_ACTIVATE:
      message.event = PageEvent::Activate;
      break;
    case WM_COMMAND:
      message.event = PageEvent::Command;
      message.controlId = LOWORD(wParam);
      message.notification = HIWORD(wParam);
      break;
    case WM_PAINT:
      message.event = PageEvent::Paint;
      break;
    case WM_CLOSE:
      message.event = PageEvent::CloseBox;
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      message.event = PageEvent::CloseBox;
      break;
    case WM_PAGECLOSE:
      // DM_SETDEFID has the same number (WM_USER + 1) and carries the new
      // default button's id; it goes on to the dialog manager. The page
      // switch sends its message without parameters.
      if (wParam != 0) return FALSE;
      message.event = PageEvent::PageClose;
      break;
    default:
      return FALSE;
  }
  bool handled = procedure(hwnd, message);
  // TRUE from WM_INITDIALOG lets the dialog manager give the focus;
  // WM_ACTIVATE goes on to the dialog manager, which restores the focus.
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_ACTIVATE) return FALSE;
  return handled ? TRUE : FALSE;
}

}  // namespace

struct CWin32Ui::PaintRecord {
  PAINTSTRUCT paint;
};

ModuleHandle RunningProgramModule() { return GetModuleHandleA(nullptr); }

CWin32Ui::CWin32Ui(ModuleHandle templateModule) : m_templateModule(templateModule) {}
CWin32Ui::~CWin32Ui() = default;

int CWin32Ui::RunModal(int templateId, Window owner, PageProcedure procedure) {
  INT_PTR result = DialogBoxParamA(static_cast<HINSTANCE>(m_templateModule),
                                   MAKEINTRESOURCEA(templateId), AsHwnd(owner), PageThunk,
                                   reinterpret_cast<LPARAM>(procedure));
  return static_cast<int>(result);
}

void CWin32Ui::EndModal(Window page, int result) { EndDialog(AsHwnd(page), result); }

void CWin32Ui::SendPageMessage(Window page, unsigned message) {
  SendMessageA(AsHwnd(page), message, 0, 0);
}

Window CWin32Ui::GetControl(Window page, int controlId) {
  return page ? GetDlgItem(AsHwnd(page), controlId) : nullptr;
}

// No window means no text: Wine would take a null handle for the desktop.
bool CWin32Ui::SetText(Window window, const char* text) {
  if (!window) return false;
  if (SetIdleLineText(AsHwnd(window), text ? text : "")) return true;
  return SetWindowTextA(AsHwnd(window), text) != 0;
}

void CWin32Ui::PaintTextWhenIdle(Window control) {
  if (control) MakeIdleLine(AsHwnd(control));
}

int CWin32Ui::GetText(Window window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  return window ? GetWindowTextA(AsHwnd(window), buffer, size) : 0;
}

void CWin32Ui::SelectRadio(Window page, int firstId, int lastId, int selectedId) {
  CheckRadioButton(AsHwnd(page), firstId, lastId, selectedId);
}

void CWin32Ui::SetDefaultButton(Window page, int controlId) {
  if (controlId != 0) SendMessageA(AsHwnd(page), DM_SETDEFID, static_cast<WPARAM>(controlId), 0);
}

Size CWin32Ui::GetScreenSize() {
  return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Size CWin32Ui::GetClientSize(Window window) {
  Rect r = GetClientRect(window);
  return Size{r.right - r.left, r.bottom - r.top};
}

Rect CWin32Ui::GetClientRect(Window window) {
  RECT r{};
  if (!::GetClientRect(AsHwnd(window), &r)) return Rect{};
  return Rect{r.left, r.top, r.right, r.bottom};
}

void CWin32Ui::MoveWindow(Window window, int x, int y) {
  SetWindowPos(AsHwnd(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32Ui::SetTopmost(Window window) {
  SetWindowPos(AsHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CWin32Ui::BringToTop(Window window) {
  SetWindowPos(AsHwnd(window), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CWin32Ui::Show(Window window, bool visible) {
  ShowWindow(AsHwnd(window), visible ? SW_SHOW : SW_HIDE);
}

MessageBoxAnswer CWin32Ui::ShowMessageBox(Window owner, const char* text, const char* title,
                                          MessageBoxButtons buttons) {
  int answer = MessageBoxA(AsHwnd(owner), text, title,
                           buttons == MessageBoxButtons::YesNo ? MB_YESNO : MB_OK);
  switch (answer) {
    case IDOK:
      return MessageBoxAnswer::Ok;
    case IDYES:
      return MessageBoxAnswer::Yes;
    case IDNO:
      return MessageBoxAnswer::No;
    default:
      return MessageBoxAnswer::Failed;
  }
}

void CWin32Ui::PostQuit(int code) { PostQuitMessage(code); }

int CWin32Ui::RunMessageLoop() {
  MSG msg{};
  BOOL got;
  while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

DrawingContext CWin32Ui::GetDrawingContext(Window window) { return GetDC(AsHwnd(window)); }

void CWin32Ui::ReleaseDrawingContext(Window window, DrawingContext dc) {
  ReleaseDC(AsHwnd(window), AsHdc(dc));
}

DrawingContext CWin32Ui::BeginPaint(Window window) {
  auto record = std::make_unique<PaintRecord>();
  HDC dc = ::BeginPaint(AsHwnd(window), &record->paint);
  CriticalSectionGuard lock(m_paintLock);
  m_paints[window] = std::move(record);
  return dc;
}

void CWin32Ui::EndPaint(Window window, DrawingContext) {
  std::unique_ptr<PaintRecord> record;
  {
    CriticalSectionGuard lock(m_paintLock);
    auto found = m_paints.find(window);
    if (found == m_paints.end()) return;
    record = std::move(found->second);
    m_paints.erase(found);
  }
  ::EndPaint(AsHwnd(window), &record->paint);
}

Color CWin32Ui::GetButtonFaceColor() { return GetSysColor(COLOR_BTNFACE); }

void CWin32Ui::FillRectangle(DrawingContext dc, const Rect& rect, Color color) {
  CGdiObject brush(CreateSolidBrush(color));
  if (!brush.get()) return;
  CSelectedObject pen(AsHdc(dc), GetStockObject(NULL_PEN));
  CSelectedObject selectedBrush(AsHdc(dc), brush.get());
  Rectangle(AsHdc(dc), rect.left, rect.top, rect.right, rect.bottom);
}

void CWin32Ui::DrawCentredLabel(DrawingContext dc, int centreX, int top, const char* text,
                                Color color) {
  HDC hdc = AsHdc(dc);
  CSelectedObject font(hdc, GetStockObject(SYSTEM_FONT));
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, color);
  UINT oldAlign = SetTextAlign(hdc, TA_CENTER | TA_TOP);
  TextOutA(hdc, centreX, top, text, static_cast<int>(std::strlen(text)));
  SetTextAlign(hdc, oldAlign);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
}

}  // namespace platform::win32
