// The user-interface service on Win32: USER32 dialogs, controls, placement,
// message boxes and the message loop, GDI32 drawing for the progress bar,
// one call each. A thunk turns the dialog messages into PageEvents.
#pragma once
#include <map>
#include <memory>

#include "platform/modules.h"
#include "platform/threads.h"
#include "platform/ui.h"

namespace platform::win32 {

// The running program's own module (GetModuleHandleA(NULL)).
ModuleHandle RunningProgramModule();

class CWin32Ui : public Ui {
 public:
  // Dialog templates are loaded from templateModule.
  explicit CWin32Ui(ModuleHandle templateModule);
  ~CWin32Ui() override;

  int RunModal(int templateId, Window owner, PageProcedure procedure) override;
  void EndModal(Window page, int result) override;
  void SendPageMessage(Window page, unsigned message) override;
  Window GetControl(Window page, int controlId) override;
  bool SetText(Window window, const char* text) override;
  void PaintTextWhenIdle(Window control) override;
  int GetText(Window window, char* buffer, int size) override;
  void SelectRadio(Window page, int firstId, int lastId, int selectedId) override;
  void SetDefaultButton(Window page, int controlId) override;
  Size GetScreenSize() override;
  Size GetClientSize(Window window) override;
  Rect GetClientRect(Window window) override;
  void MoveWindow(Window window, int x, int y) override;
  void SetTopmost(Window window) override;
  void BringToTop(Window window) override;
  void Show(Window window, bool visible) override;
  MessageBoxAnswer ShowMessageBox(Window owner, const char* text, const char* title,
                                  MessageBoxButtons buttons) override;
  void PostQuit(int code) override;
  int RunMessageLoop() override;
  DrawingContext GetDrawingContext(Window window) override;
  void ReleaseDrawingContext(Window window, DrawingContext dc) override;
  DrawingContext BeginPaint(Window window) override;
  void EndPaint(Window window, DrawingContext dc) override;
  Color GetButtonFaceColor() override;
  void FillRectangle(DrawingContext dc, const Rect& rect, Color color) override;
  void DrawCentredLabel(DrawingContext dc, int centreX, int top, const char* text,
                        Color color) override;

 private:
  struct PaintRecord;
  ModuleHandle m_templateModule;
  CriticalSection m_paintLock;
  std::map<Window, std::unique_ptr<PaintRecord>> m_paints;  // BeginPaint's PAINTSTRUCT per window
};

}  // namespace platform::win32
