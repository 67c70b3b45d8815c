#include "platform/sim/sim_ui.h"

#include <algorithm>
#include <cstring>

namespace platform::sim {

struct CSimUi::SimWindow {
  int id = 0;  // template id of a page, control id of a control
  bool isPage = false;
  ControlKind kind = ControlKind::Text;
  std::string text;
  bool checked = false;
  bool visible = true;
  bool closeBox = true;
  bool ended = false;
  bool destroyed = false;
  int result = 0;
  Size client;
  SimWindow* parent = nullptr;
  SimWindow* owner = nullptr;
  SimWindow* focus = nullptr;
  int defaultId = 0;  // what DM_GETDEFID answers; 0 for none
  std::vector<SimWindow*> controls;
  PageProcedure procedure = nullptr;
  std::thread::id thread;
  std::size_t runIndex = 0;
};

struct CSimUi::Step {
  enum class Kind { Click, Type, CloseBox, Escape, Enter, Repaint, Answer, Check, AwaitEnd };
  Step() = default;
  // What every script builder gives: the kind, the page it acts on and the
  // control; the few that need more fill in the rest.
  Step(Kind k, int p, int c = 0) : kind(k), page(p), control(c) {}
  Kind kind = Kind::Click;
  int page = 0;
  int control = 0;
  std::string text;
  MessageBoxAnswer answer = MessageBoxAnswer::Failed;
  std::function<void(Window)> check;
};

namespace {
constexpr int COMMAND_CANCEL = 2;  // IDCANCEL, what Esc sends
constexpr int COMMAND_OK = 1;      // IDOK, what Enter sends without a default button

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::DefaultButton;
}
}  // namespace

CSimUi::CSimUi() = default;
CSimUi::~CSimUi() = default;

CSimUi::SimWindow* CSimUi::AsWindow(Window window) { return static_cast<SimWindow*>(window); }

// ---- set-up ----

void CSimUi::DefineTemplate(const DialogTemplate& dialog) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_templates[dialog.id] = dialog;
}

void CSimUi::SetScreenSize(Size size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_screen = size;
}

void CSimUi::FailDrawingContexts(bool fail) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failDcs = fail;
}

void CSimUi::SetStepTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stepTimeout = timeout;
}

// ---- script ----

void CSimUi::Push(Step step) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_script.push_back(std::move(step));
  m_changed.notify_all();
}

void CSimUi::Click(int page, int controlId) { Push(Step(Step::Kind::Click, page, controlId)); }

void CSimUi::Type(int page, int controlId, const std::string& text) {
  Step s(Step::Kind::Type, page, controlId);
  s.text = text;
  Push(std::move(s));
}

void CSimUi::PressCloseBox(int page) { Push(Step(Step::Kind::CloseBox, page)); }
void CSimUi::PressEscape(int page) { Push(Step(Step::Kind::Escape, page)); }
void CSimUi::PressEnter(int page) { Push(Step(Step::Kind::Enter, page)); }
void CSimUi::Repaint(int page) { Push(Step(Step::Kind::Repaint, page)); }
void CSimUi::AwaitEnd(int page) { Push(Step(Step::Kind::AwaitEnd, page)); }

void CSimUi::Answer(MessageBoxAnswer answer) {
  Step s(Step::Kind::Answer, 0);
  s.answer = answer;
  Push(std::move(s));
}

void CSimUi::Check(int page, std::function<void(Window page)> check) {
  Step s(Step::Kind::Check, page);
  s.check = std::move(check);
  Push(std::move(s));
}

std::string CSimUi::Describe(const Step& step) {
  static const char* const names[] = {"click",  "type",   "close box", "Esc",     "Enter",
                                      "repaint", "answer", "check",     "await end"};
  std::string text = names[static_cast<int>(step.kind)];
  if (step.kind == Step::Kind::Answer) return text + " to a message box";
  text += " on page " + std::to_string(step.page);
  if (step.kind == Step::Kind::Click || step.kind == Step::Kind::Type)
    text += " control " + std::to_string(step.control);
  return text;
}

// ---- modal runs ----

CSimUi::SimWindow* CSimUi::CreatePage(const DialogTemplate& dialog, SimWindow* owner,
                                      PageProcedure procedure) {
  auto page = std::make_unique<SimWindow>();
  page->id = dialog.id;
  page->isPage = true;
  page->text = dialog.title;
  page->closeBox = dialog.closeBox;
  page->client = dialog.clientSize;
  page->owner = owner;
  page->procedure = procedure;
  page->thread = std::this_thread::get_id();
  SimWindow* defaultButton = nullptr;
  for (const ControlTemplate& c : dialog.controls) {
    auto control = std::make_unique<SimWindow>();
    control->id = c.id;
    control->kind = c.kind;
    control->text = c.text;
    control->client = c.clientSize;
    control->parent = page.get();
    control->thread = page->thread;
    // Only the last button with the default style keeps it.
    if (c.kind == ControlKind::DefaultButton) {
      if (defaultButton) defaultButton->kind = ControlKind::Button;
      defaultButton = control.get();
      page->defaultId = c.id;
    }
    if (c.id == dialog.focusId && dialog.focusId != 0) page->focus = control.get();
    page->controls.push_back(control.get());
    m_windows.push_back(std::move(control));
  }
  if (!page->focus) page->focus = defaultButton;
  SimWindow* result = page.get();
  m_windows.push_back(std::move(page));
  return result;
}

void CSimUi::Deliver(SimWindow* page, PageEvent event, int controlId, int notification) {
  PageProcedure procedure;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!page || page->destroyed) return;
    procedure = page->procedure;
  }
  PageMessage message;
  message.event = event;
  message.controlId = controlId;
  message.notification = notification;
  if (procedure) procedure(page, message);
}

bool CSimUi::QuitPendingLocked() { return m_quit.count(std::this_thread::get_id()) != 0; }

void CSimUi::Abort(const std::string& error) {
  m_errors.push_back(error);
  m_aborted = true;
  m_changed.notify_all();
}

CSimUi::SimWindow* CSimUi::OpenPageBeneath(SimWindow* page, int templateId) {
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
    SimWindow* w = it->get();
    if (w != page && w->isPage && w->id == templateId && !w->ended && !w->destroyed &&
        w->thread == page->thread)
      return w;
  }
  return nullptr;
}

bool CSimUi::NextStep(SimWindow* page, Step* step, std::unique_lock<std::mutex>& lock,
                      SimWindow** target) {
  auto deadline = std::chrono::steady_clock::now() + m_stepTimeout;
  for (;;) {
    if (m_aborted) return false;
    if (page && (page->ended || QuitPendingLocked())) return false;
    if (!m_script.empty()) {
      const Step& front = m_script.front();
      bool forThisRun = page ? (front.kind != Step::Kind::Answer && front.page == page->id)
                             : front.kind == Step::Kind::Answer;
      if (target) *target = page;
      // A click on a page still open beneath this one (hidden, or behind a
      // modal run) reaches it through this run's loop, as the thread's
      // message loop dispatches a click posted to any of its windows.
      if (page && !forThisRun && front.kind == Step::Kind::Click) {
        if (SimWindow* beneath = OpenPageBeneath(page, front.page)) {
          forThisRun = true;
          if (target) *target = beneath;
        }
      }
      if (forThisRun) {
        *step = std::move(m_script.front());
        m_script.pop_front();
        m_changed.notify_all();
        if (step->kind != Step::Kind::AwaitEnd) return true;
        // Waits for the other thread to end this page.
        auto endDeadline = std::chrono::steady_clock::now() + m_stepTimeout;
        while (!page->ended && !m_aborted) {
          if (m_changed.wait_until(lock, endDeadline) == std::cv_status::timeout && !page->ended) {
            Abort("page " + std::to_string(page->id) + " was not ended by another thread");
            break;
          }
        }
        return false;
      }
    }
    if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
      std::string running = page ? "page " + std::to_string(page->id) : "a message box";
      if (m_script.empty())
        Abort("the script ran out while " + running + " was open");
      else
        Abort(Describe(m_script.front()) + " was due while " + running + " was open");
      return false;
    }
  }
}

int CSimUi::RunModal(int templateId, Window owner, PageProcedure procedure) {
  const std::thread::id thread = std::this_thread::get_id();
  SimWindow* page = nullptr;
  SimWindow* previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_templates.find(templateId);
    if (m_aborted || found == m_templates.end() || !procedure) return -1;
    page = CreatePage(found->second, AsWindow(owner), procedure);
    page->runIndex = m_pageRuns.size();
    PageRun run;
    run.templateId = templateId;
    run.ownerTemplate = owner ? AsWindow(owner)->id : 0;
    m_pageRuns.push_back(run);
    previous = m_active[thread];
    m_active[thread] = page;
    m_maxDepth = std::max(m_maxDepth, ++m_depth[thread]);
  }
  if (previous && previous->visible) Deliver(previous, PageEvent::Activate);
  // A dialog's first messages come before WM_INITDIALOG (WM_SETFONT).
  Deliver(page, PageEvent::Other);
  Deliver(page, PageEvent::Open);
  Deliver(page, PageEvent::Activate);
  for (;;) {
    Step step;
    SimWindow* target = page;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (page->ended) break;
      if (m_aborted || QuitPendingLocked()) {
        page->ended = true;
        page->result = 0;
        break;
      }
      if (!NextStep(page, &step, lock, &target)) continue;
    }
    ApplyStep(target, step);
  }
  int result;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A page that another thread ended before its AwaitEnd step came up.
    if (!m_script.empty() && m_script.front().kind == Step::Kind::AwaitEnd &&
        m_script.front().page == page->id) {
      m_script.pop_front();
      m_changed.notify_all();
    }
    page->visible = false;
    page->destroyed = true;
    PageRun& run = m_pageRuns[page->runIndex];
    run.result = page->result;
    run.ended = true;
    result = page->result;
    m_active[thread] = previous;
    --m_depth[thread];
  }
  if (previous && previous->visible && !previous->ended) Deliver(previous, PageEvent::Activate);
  return result;
}

void CSimUi::ApplyStep(SimWindow* page, const Step& step) {
  SimWindow* control = nullptr;
  if (step.kind == Step::Kind::Click || step.kind == Step::Kind::Type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (SimWindow* c : page->controls)
      if (c->id == step.control) control = c;
    bool fits = control && (step.kind == Step::Kind::Type
                                ? control->kind == ControlKind::Edit
                                : IsPushButton(control->kind) || control->kind == ControlKind::Radio);
    if (!fits) {
      Abort(Describe(step) + ": no such control to act on");
      return;
    }
    page->focus = control;
    if (control->kind == ControlKind::Radio) {
      for (SimWindow* c : page->controls)
        if (c->kind == ControlKind::Radio) c->checked = (c == control);
    }
  }
  switch (step.kind) {
    case Step::Kind::Click:
      Deliver(page, PageEvent::Command, step.control, NOTIFY_CLICKED);
      break;
    case Step::Kind::Type: {
      std::string typed;
      for (std::size_t i = 0; i <= step.text.size(); ++i) {
        if (i > 0) typed += step.text[i - 1];
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (page->ended || page->destroyed) return;
          if (i == 0 && control->text.empty()) continue;  // nothing to clear
          control->text = typed;
        }
        Deliver(page, PageEvent::Command, step.control, NOTIFY_TEXT_CHANGED);
      }
      break;
    }
    case Step::Kind::CloseBox: {
      bool closeBox;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeBox = page->closeBox;
        if (!closeBox) Abort(Describe(step) + ": the page has no close box");
      }
      if (closeBox) Deliver(page, PageEvent::CloseBox);
      break;
    }
    case Step::Kind::Escape:
      Deliver(page, PageEvent::Command, COMMAND_CANCEL, NOTIFY_CLICKED);
      break;
    case Step::Kind::Enter: {
      // The dialog manager's rule: the focused push button when it has the
      // default style, else the page's default button, else IDOK.
      int id = COMMAND_OK;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (page->focus && page->focus->kind == ControlKind::DefaultButton)
          id = page->focus->id;
        else if (page->defaultId != 0)
          id = page->defaultId;
      }
      Deliver(page, PageEvent::Command, id, NOTIFY_CLICKED);
      break;
    }
    case Step::Kind::Repaint:
      Deliver(page, PageEvent::Paint);
      break;
    case Step::Kind::Check:
      if (step.check) step.check(page);
      break;
    case Step::Kind::Answer:
    case Step::Kind::AwaitEnd:
      break;
  }
}

void CSimUi::EndModal(Window window, int result) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* page = AsWindow(window);
  if (!page || !page->isPage || page->destroyed) return;
  page->ended = true;
  page->result = result;
  page->visible = false;
  m_changed.notify_all();
}

void CSimUi::SendPageMessage(Window page, unsigned message) {
  Deliver(AsWindow(page), message == WM_PAGECLOSE ? PageEvent::PageClose : PageEvent::Other);
}

// ---- controls and placement ----

Window CSimUi::GetControl(Window window, int controlId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* page = AsWindow(window);
  if (!page || page->destroyed) return nullptr;
  for (SimWindow* c : page->controls)
    if (c->id == controlId && controlId != -1) return c;
  return nullptr;
}

// The simulated controls paint nothing, so a text is never painted late.
void CSimUi::PaintTextWhenIdle(Window) {}

bool CSimUi::SetText(Window window, const char* text) {
  SimWindow* w = AsWindow(window);
  bool report = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!w || w->destroyed || (w->parent && w->parent->destroyed)) return false;
    w->text = text ? text : "";
    // An edit field reports every change of its text, also one the program makes.
    report = w->kind == ControlKind::Edit && w->parent &&
             w->parent->thread == std::this_thread::get_id();
  }
  if (report) Deliver(w->parent, PageEvent::Command, w->id, NOTIFY_TEXT_CHANGED);
  return true;
}

int CSimUi::GetText(Window window, char* buffer, int size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!w) return 0;
  int length = static_cast<int>(std::min<std::size_t>(w->text.size(), size - 1));
  std::memcpy(buffer, w->text.data(), length);
  buffer[length] = '\0';
  return length;
}

void CSimUi::SelectRadio(Window window, int firstId, int lastId, int selectedId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* page = AsWindow(window);
  if (!page) return;
  for (SimWindow* c : page->controls)
    if (c->kind == ControlKind::Radio && c->id >= firstId && c->id <= lastId)
      c->checked = (c->id == selectedId);
}

void CSimUi::SetDefaultButton(Window window, int controlId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* page = AsWindow(window);
  if (!page || !page->isPage) return;
  // The style moves from the old default button to the new one.
  for (SimWindow* c : page->controls) {
    if (!IsPushButton(c->kind)) continue;
    if (c->id == page->defaultId) c->kind = ControlKind::Button;
    if (c->id == controlId) c->kind = ControlKind::DefaultButton;
  }
  page->defaultId = controlId;
}

Size CSimUi::GetScreenSize() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_screen;
}

Size CSimUi::GetClientSize(Window window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  return w ? w->client : Size{};
}

Rect CSimUi::GetClientRect(Window window) {
  Size size = GetClientSize(window);
  return Rect{0, 0, size.width, size.height};
}

void CSimUi::MoveWindow(Window window, int x, int y) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  if (!w || !w->isPage) return;
  m_pageRuns[w->runIndex].x = x;
  m_pageRuns[w->runIndex].y = y;
}

void CSimUi::SetTopmost(Window window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  if (w && w->isPage) m_pageRuns[w->runIndex].topmost = true;
}

void CSimUi::BringToTop(Window window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  if (w && w->isPage) ++m_pageRuns[w->runIndex].raised;
}

void CSimUi::Show(Window window, bool visible) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (SimWindow* w = AsWindow(window)) w->visible = visible;
}

// ---- message boxes and the quit request ----

MessageBoxAnswer CSimUi::ShowMessageBox(Window owner, const char* text, const char* title,
                                        MessageBoxButtons buttons) {
  RecordedMessageBox box;
  box.ownerTemplate = owner ? AsWindow(owner)->id : 0;
  box.text = text ? text : "";
  box.title = title ? title : "";
  box.buttons = buttons;
  std::unique_lock<std::mutex> lock(m_mutex);
  Step step;
  if (NextStep(nullptr, &step, lock, nullptr)) {
    bool allowed = buttons == MessageBoxButtons::Ok
                       ? step.answer == MessageBoxAnswer::Ok
                       : step.answer == MessageBoxAnswer::Yes || step.answer == MessageBoxAnswer::No;
    if (allowed)
      box.answer = step.answer;
    else
      Abort("the answer does not fit the buttons of \"" + box.text + "\"");
  }
  m_messageBoxes.push_back(box);
  return box.answer;
}

void CSimUi::PostQuit(int code) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_quit[std::this_thread::get_id()] = code;
  m_changed.notify_all();
}

int CSimUi::RunMessageLoop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_quit.find(std::this_thread::get_id());
  if (found == m_quit.end()) {
    // Nothing else could ever post the quit request to this thread.
    m_errors.push_back("the message loop ran without a quit request");
    return -1;
  }
  int code = found->second;
  m_quit.erase(found);
  return code;
}

// ---- drawing ----

DrawingContext CSimUi::GetDrawingContext(Window window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_failDcs || !window) return nullptr;
  m_dcs.push_back(std::make_unique<DcRecord>());
  m_dcs.back()->target = AsWindow(window);
  ++m_openDcs;
  return m_dcs.back().get();
}

void CSimUi::ReleaseDrawingContext(Window window, DrawingContext dc) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto* record = static_cast<DcRecord*>(dc);
  if (!record || record->target != AsWindow(window)) {
    m_errors.push_back("a drawing context was released for another window");
    return;
  }
  record->target = nullptr;
  --m_openDcs;
}

DrawingContext CSimUi::BeginPaint(Window window) { return GetDrawingContext(window); }

void CSimUi::EndPaint(Window window, DrawingContext dc) { ReleaseDrawingContext(window, dc); }

Color CSimUi::GetButtonFaceColor() { return BUTTON_FACE; }

void CSimUi::FillRectangle(DrawingContext dc, const Rect& rect, Color color) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto* record = static_cast<DcRecord*>(dc);
  if (!record || !record->target) {
    m_errors.push_back("drawing without a drawing context");
    return;
  }
  DrawOperation op;
  op.kind = DrawOperation::Kind::Fill;
  op.targetId = record->target->id;
  op.rect = rect;
  op.color = color;
  m_drawing.push_back(op);
}

void CSimUi::DrawCentredLabel(DrawingContext dc, int centreX, int top, const char* text,
                              Color color) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto* record = static_cast<DcRecord*>(dc);
  if (!record || !record->target) {
    m_errors.push_back("drawing without a drawing context");
    return;
  }
  DrawOperation op;
  op.kind = DrawOperation::Kind::Label;
  op.targetId = record->target->id;
  op.x = centreX;
  op.y = top;
  op.text = text ? text : "";
  op.color = color;
  m_drawing.push_back(op);
}

// ---- inspection ----

std::string CSimUi::TextOf(Window page, int controlId) {
  Window control = GetControl(page, controlId);
  std::lock_guard<std::mutex> lock(m_mutex);
  return control ? AsWindow(control)->text : std::string();
}

bool CSimUi::IsChecked(Window page, int controlId) {
  Window control = GetControl(page, controlId);
  std::lock_guard<std::mutex> lock(m_mutex);
  return control && AsWindow(control)->checked;
}

bool CSimUi::IsVisible(Window window) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SimWindow* w = AsWindow(window);
  return w && w->visible && !w->destroyed;
}

bool CSimUi::HasFocus(Window page, int controlId) {
  Window control = GetControl(page, controlId);
  std::lock_guard<std::mutex> lock(m_mutex);
  return control && AsWindow(page)->focus == AsWindow(control);
}

Window CSimUi::FindOpenPage(int templateId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
    if ((*it)->isPage && (*it)->id == templateId && !(*it)->destroyed) return it->get();
  return nullptr;
}

std::vector<RecordedMessageBox> CSimUi::MessageBoxes() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_messageBoxes;
}

std::vector<PageRun> CSimUi::PageRuns() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pageRuns;
}

std::vector<int> CSimUi::PagesOpened() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<int> ids;
  for (const PageRun& run : m_pageRuns) ids.push_back(run.templateId);
  return ids;
}

std::vector<DrawOperation> CSimUi::Drawing() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_drawing;
}

void CSimUi::ClearDrawing() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_drawing.clear();
}

int CSimUi::OpenDrawingContexts() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_openDcs;
}

int CSimUi::MaxModalDepth() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_maxDepth;
}

std::vector<std::string> CSimUi::Errors() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_errors;
}

bool CSimUi::ScriptFinished() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_script.empty();
}

}  // namespace platform::sim
