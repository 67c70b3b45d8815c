// User-interface service: modal dialog pages from templates, controls,
// placement, message boxes, the message loop and the drawing that the
// progress bar needs (USER32, GDI32). Page procedures receive events in the
// wizard's own words; the Win32 backend translates window messages into them,
// the simulated backend delivers them from a test script.
#pragma once
#include <cstdint>

namespace platform {

// A page, dialog or control; null for none.
using Window = void*;
// A drawing context; null for none.
using DrawingContext = void*;
// 0x00BBGGRR, as COLORREF.
using Color = std::uint32_t;
inline constexpr Color MakeColor(unsigned r, unsigned g, unsigned b) {
  return static_cast<Color>(r | (g << 8) | (b << 16));
}

// The wizard's private page-close message (WM_USER + 1).
inline constexpr unsigned WM_PAGECLOSE = 1025;

enum class PageEvent {
  Open,       // WM_INITDIALOG
  Activate,   // WM_ACTIVATE, becoming or ceasing to be the active window
  Command,    // WM_COMMAND: controlId and notification
  Paint,      // WM_PAINT
  CloseBox,   // WM_CLOSE / SC_CLOSE: the caption's close button
  PageClose,  // WM_PAGECLOSE
  Other,      // anything else (the page's first message may be one)
};

// Edit-field notification that its text has changed (EN_CHANGE).
inline constexpr int NOTIFY_TEXT_CHANGED = 0x0300;
// Button notification of a click (BN_CLICKED).
inline constexpr int NOTIFY_CLICKED = 0;

struct PageMessage {
  PageEvent event = PageEvent::Other;
  int controlId = 0;     // Command
  int notification = 0;  // Command
};

// Returns true when the procedure handled the message.
using PageProcedure = bool (*)(Window page, const PageMessage& message);

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Failed = 0, Ok = 1, Yes = 6, No = 7 };

struct Size {
  int width = 0;
  int height = 0;
};

// Right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // DialogBoxParamA: runs the template modally with the procedure, owned by
  // owner (or none); returns what EndModal gave, or -1 when it cannot be shown.
  virtual int RunModal(int templateId, Window owner, PageProcedure procedure) = 0;
  // EndDialog; may be called from another thread than the page's.
  virtual void EndModal(Window page, int result) = 0;
  // SendMessageA of a private message to a page; returns when it is handled.
  virtual void SendPageMessage(Window page, unsigned message) = 0;

  virtual Window GetControl(Window page, int controlId) = 0;
  // SetWindowTextA; from another thread it waits until the page took the text.
  virtual bool SetText(Window window, const char* text) = 0;
  // From now on a text set on this static control is the control's text at
  // once (every reader of its text gets it) and is painted when the
  // control's thread next has no message waiting, as an invalidated window
  // is: SetText from another thread waits neither for the painting nor for
  // that thread. A line that changes per step of a long job is set cheaply.
  virtual void PaintTextWhenIdle(Window control) = 0;
  // GetWindowTextA: the length copied, at most size - 1, always terminated.
  virtual int GetText(Window window, char* buffer, int size) = 0;
  // CheckRadioButton.
  virtual void SelectRadio(Window page, int firstId, int lastId, int selectedId) = 0;
  // DM_SETDEFID: the push button that Enter presses when the focus is not on
  // a push button that has the default style. When a template gives several
  // buttons the default-button style, the dialog manager keeps it on the last
  // one only and takes that one as the default. controlId is not 0.
  virtual void SetDefaultButton(Window page, int controlId) = 0;

  virtual Size GetScreenSize() = 0;
  virtual Size GetClientSize(Window window) = 0;
  virtual Rect GetClientRect(Window window) = 0;
  // Moves the window's top left corner (frame included) without resizing it.
  virtual void MoveWindow(Window window, int x, int y) = 0;
  virtual void SetTopmost(Window window) = 0;
  virtual void BringToTop(Window window) = 0;
  virtual void Show(Window window, bool visible) = 0;

  // MessageBoxA; Failed when it cannot be shown.
  virtual MessageBoxAnswer ShowMessageBox(Window owner, const char* text, const char* title,
                                          MessageBoxButtons buttons) = 0;

  // PostQuitMessage on the calling thread: ends every modal run active on it
  // and then its message loop.
  virtual void PostQuit(int code) = 0;
  // The thread's message loop until the quit request; returns its code.
  virtual int RunMessageLoop() = 0;

  // Drawing.
  virtual DrawingContext GetDrawingContext(Window window) = 0;
  virtual void ReleaseDrawingContext(Window window, DrawingContext dc) = 0;
  virtual DrawingContext BeginPaint(Window window) = 0;
  virtual void EndPaint(Window window, DrawingContext dc) = 0;
  virtual Color GetButtonFaceColor() = 0;
  // A filled rectangle with no outline (null pen, solid brush), as Rectangle draws it.
  virtual void FillRectangle(DrawingContext dc, const Rect& rect, Color color) = 0;
  // Text in the system font, transparent background, centred on centreX, top at y.
  virtual void DrawCentredLabel(DrawingContext dc, int centreX, int top, const char* text,
                                Color color) = 0;
};

}  // namespace platform
