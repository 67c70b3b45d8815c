#include "installer/wizard/progress_bar.h"

#include <cstdint>
#include <cstdio>

#include "installer/wizard/wizard_resources.h"
#include "platform/platform.h"

namespace {

const platform::Color kNavy = platform::MakeColor(0, 0, 128);
const platform::Color kWhite = platform::MakeColor(255, 255, 255);
constexpr int kLabelTop = 9;

// A drawing context got here for the bar, released on scope exit; one the
// caller passed is left to the caller.
class CBarContext {
 public:
  CBarContext(platform::Window bar, platform::DrawingContext given) : m_bar(bar), m_dc(given) {
    if (!m_dc) {
      m_dc = platform::Current().ui->GetDrawingContext(bar);
      m_owned = m_dc != nullptr;
    }
  }
  CBarContext(const CBarContext&) = delete;
  CBarContext& operator=(const CBarContext&) = delete;
  ~CBarContext() {
    if (m_owned) platform::Current().ui->ReleaseDrawingContext(m_bar, m_dc);
  }
  platform::DrawingContext get() const { return m_dc; }

 private:
  platform::Window m_bar;
  platform::DrawingContext m_dc;
  bool m_owned = false;
};

}  // namespace

int PaintProgressBar(platform::Window page, platform::DrawingContext dc, int pos, int total) {
  if (!page || total <= 0) return 0;
  platform::Ui& ui = *platform::Current().ui;
  platform::Window bar = ui.GetControl(page, IDC_PROGRESS_BAR);
  if (!bar) return 0;
  CBarContext context(bar, dc);
  if (!context.get()) return 0;

  platform::Rect client = ui.GetClientRect(bar);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const ProgressBarLook look = ProgressBarLookAt(width, pos, total);
  const int fill = look.fill;
  if (fill == 0) return 1;

  // Button face right of the bar wipes out a longer bar drawn before.
  ui.FillRectangle(context.get(), platform::Rect{fill, 1, width, height}, ui.GetButtonFaceColor());
  ui.FillRectangle(context.get(), platform::Rect{2, 2, fill, height - 1}, kNavy);
  char label[16];
  std::snprintf(label, sizeof label, "%d%%", look.percent);
  ui.DrawCentredLabel(context.get(), width / 2, kLabelTop, label, kWhite);
  return 1;
}

ProgressBarLook ProgressBarLookAt(int barWidth, int pos, int total) {
  // The products are formed wide so that no input can overflow them; the
  // quotients are what 32-bit arithmetic gives for every real bar and count.
  return ProgressBarLook{static_cast<int>(static_cast<std::int64_t>(barWidth - 2) * pos / total),
                         static_cast<int>(static_cast<std::int64_t>(pos) * 100 / total)};
}

CProgressBarChanges::CProgressBarChanges(platform::Window page) {
  platform::Ui& ui = *platform::Current().ui;
  if (platform::Window bar = page ? ui.GetControl(page, IDC_PROGRESS_BAR) : nullptr) {
    const platform::Rect client = ui.GetClientRect(bar);
    m_width = client.right - client.left;
  }
}

bool CProgressBarChanges::Changes(int pos, int total) {
  if (m_width <= 0 || total <= 0) return true;
  const ProgressBarLook look = ProgressBarLookAt(m_width, pos, total);
  if (look == m_last) return false;
  m_last = look;
  return true;
}
