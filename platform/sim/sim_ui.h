// The simulated user interface: dialog pages made from templates that a test
// defines, driven by a script of user actions (clicks, typing, the close box,
// Esc, Enter, answers to message boxes), with every message box, every page
// run and every drawing operation recorded.
//
// A modal run takes the script's next step only when the step is addressed
// to it (by template id; answers go to message boxes), so that a page run on
// the user-interface thread and a dialog or message box of the install worker
// can share one script. A step that waits too long for its page, a script
// that runs out while a page is open, or a step that cannot be applied is
// recorded as an error and aborts every run, so that a broken script fails
// its test instead of hanging it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui.h"

namespace platform::sim {

enum class ControlKind { Text, Button, DefaultButton, Radio, Edit, Frame, Icon };

struct ControlTemplate {
  int id = -1;  // -1 for a static without id
  ControlKind kind = ControlKind::Text;
  std::string text;
  Size clientSize;  // pixels
};

struct DialogTemplate {
  int id = 0;
  std::string title;
  bool closeBox = true;
  Size clientSize{346, 257};  // pixels
  // The control that has the keyboard focus when the page opens; 0 for the
  // default button. As the dialog manager does, a page made from the
  // template keeps the default-button style on the last DefaultButton only
  // and takes that one as its default (DM_GETDEFID).
  int focusId = 0;
  std::vector<ControlTemplate> controls;
};

struct RecordedMessageBox {
  int ownerTemplate = 0;  // template id of the owning page, 0 for no owner
  std::string text;
  std::string title;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxAnswer answer = MessageBoxAnswer::Failed;
};

struct DrawOperation {
  enum class Kind { Fill, Label };
  Kind kind = Kind::Fill;
  int targetId = 0;  // control id of the window drawn into
  Rect rect;         // Fill
  int x = 0, y = 0;  // Label: centre x and top
  std::string text;  // Label
  Color color = 0;
};

// One modal run of a template, as it ended.
struct PageRun {
  int templateId = 0;
  int ownerTemplate = 0;
  int x = 0, y = 0;  // window position after the page placed itself
  bool topmost = false;
  int raised = 0;  // times brought to the top of the ordinary order
  int result = 0;
  bool ended = false;
};

class CSimUi : public Ui {
 public:
  CSimUi();
  ~CSimUi() override;

  // Ui.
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

  // Set-up.
  void DefineTemplate(const DialogTemplate& dialog);
  void SetScreenSize(Size size);
  void FailDrawingContexts(bool fail);
  // How long a step waits for the page it is addressed to.
  void SetStepTimeout(std::chrono::milliseconds timeout);
  static constexpr Color BUTTON_FACE = 0x00C8D0D4;

  // The script, in the order the user acts. page is the template id of the
  // page (or dialog) the action is meant for. A click on a page that is open
  // beneath the running one on the same thread (hidden, or behind a modal
  // run) reaches it at once, as a click posted to it would.
  void Click(int page, int controlId);
  // Replaces the field's text as a user does by selecting it all and
  // typing: one change report for the clearing, one per character typed.
  void Type(int page, int controlId, const std::string& text);
  void PressCloseBox(int page);
  void PressEscape(int page);
  void PressEnter(int page);
  // Covers and uncovers the page, which then repaints.
  void Repaint(int page);
  // The answer to the next message box, whoever shows it.
  void Answer(MessageBoxAnswer answer);
  // Runs check with the page while it is open, on the thread that runs it.
  void Check(int page, std::function<void(Window page)> check);
  // Waits until another thread ends the page's run.
  void AwaitEnd(int page);

  // Inspection; texts and states of controls of a window that still exists.
  std::string TextOf(Window page, int controlId);
  bool IsChecked(Window page, int controlId);
  bool IsVisible(Window window);
  bool HasFocus(Window page, int controlId);
  // The innermost open page of that template, or null.
  Window FindOpenPage(int templateId);

  // Records.
  std::vector<RecordedMessageBox> MessageBoxes();
  std::vector<PageRun> PageRuns();      // in the order the runs began
  std::vector<int> PagesOpened();       // template ids, in order
  std::vector<DrawOperation> Drawing(); // in order
  void ClearDrawing();
  int OpenDrawingContexts();
  int MaxModalDepth();
  std::vector<std::string> Errors();
  bool ScriptFinished();

 private:
  struct SimWindow;
  struct Step;
  struct DcRecord {
    SimWindow* target = nullptr;
  };

  SimWindow* AsWindow(Window window);
  SimWindow* CreatePage(const DialogTemplate& dialog, SimWindow* owner, PageProcedure procedure);
  void Deliver(SimWindow* page, PageEvent event, int controlId = 0, int notification = 0);
  // Takes the next step addressed to page (or to a message box when page is
  // null); false when the run must end (script broken or aborted).
  // target receives the page the step acts on: page itself, or for a click
  // a page of the same thread still open beneath it.
  bool NextStep(SimWindow* page, Step* step, std::unique_lock<std::mutex>& lock,
                SimWindow** target);
  SimWindow* OpenPageBeneath(SimWindow* page, int templateId);
  void ApplyStep(SimWindow* page, const Step& step);
  void Abort(const std::string& error);
  bool QuitPendingLocked();
  void Push(Step step);
  static std::string Describe(const Step& step);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<int, DialogTemplate> m_templates;
  std::vector<std::unique_ptr<SimWindow>> m_windows;  // kept until the end
  std::deque<Step> m_script;
  std::vector<RecordedMessageBox> m_messageBoxes;
  std::vector<PageRun> m_pageRuns;
  std::vector<DrawOperation> m_drawing;
  std::map<std::thread::id, int> m_quit;        // pending quit request per thread
  std::map<std::thread::id, int> m_depth;       // modal depth per thread
  std::map<std::thread::id, SimWindow*> m_active;
  std::vector<std::unique_ptr<DcRecord>> m_dcs;
  int m_openDcs = 0;
  int m_maxDepth = 0;
  bool m_failDcs = false;
  bool m_aborted = false;
  Size m_screen{1024, 768};
  std::chrono::milliseconds m_stepTimeout{3000};
  std::vector<std::string> m_errors;
};

}  // namespace platform::sim
