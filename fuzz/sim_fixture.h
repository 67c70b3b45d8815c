// What the installer fuzz targets share: a user interface that answers every
// question with Yes and keeps the last text set, a reader of fuzz input, the
// key of a path as the simulated volume resolves it (tests/support), and the
// difference between two snapshots of the simulated files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "platform/sim/sim_file_system.h"
#include "platform/ui.h"
#include "tests/support/volume_key.h"

namespace fuzz {

// Fails the run: prints the reason and aborts, which libFuzzer reports as a
// crash with the input that caused it.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// Takes the fuzz input apart: bytes, small numbers and NUL-free texts.
class CInput {
 public:
  CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  std::int32_t Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // A text of up to maxLength bytes, ended by a NUL byte of the input or by
  // its end; never holds a NUL itself.
  std::string Text(std::size_t maxLength) {
    std::string text;
    while (m_pos < m_size && text.size() < maxLength) {
      const char c = static_cast<char>(m_data[m_pos++]);
      if (c == '\0') break;
      text += c;
    }
    return text;
  }
  bool Empty() const { return m_pos >= m_size; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// A user interface without pages: message boxes are counted and answered
// Yes (or OK), SetText keeps the text.
class CFuzzUi : public platform::Ui {
 public:
  int RunModal(int, platform::Window, platform::PageProcedure) override { return -1; }
  void EndModal(platform::Window, int) override {}
  void SendPageMessage(platform::Window, unsigned) override {}
  platform::Window GetControl(platform::Window, int) override { return nullptr; }
  bool SetText(platform::Window, const char* text) override {
    lastText = text;
    ++textsSet;
    return true;
  }
  int GetText(platform::Window, char* buffer, int size) override {
    if (size > 0) buffer[0] = '\0';
    return 0;
  }
  void SelectRadio(platform::Window, int, int, int) override {}
  void PaintTextWhenIdle(platform::Window) override {}
  void SetDefaultButton(platform::Window, int) override {}
  platform::Size GetScreenSize() override { return {1024, 768}; }
  platform::Size GetClientSize(platform::Window) override { return {}; }
  platform::Rect GetClientRect(platform::Window) override { return {}; }
  void MoveWindow(platform::Window, int, int) override {}
  void SetTopmost(platform::Window) override {}
  void BringToTop(platform::Window) override {}
  void Show(platform::Window, bool) override {}
  platform::MessageBoxAnswer ShowMessageBox(platform::Window, const char* text, const char*,
                                            platform::MessageBoxButtons buttons) override {
    ++boxes;
    lastBox = text;
    return buttons == platform::MessageBoxButtons::YesNo ? platform::MessageBoxAnswer::Yes
                                                         : platform::MessageBoxAnswer::Ok;
  }
  void PostQuit(int) override {}
  int RunMessageLoop() override { return 0; }
  platform::DrawingContext GetDrawingContext(platform::Window) override { return nullptr; }
  void ReleaseDrawingContext(platform::Window, platform::DrawingContext) override {}
  platform::DrawingContext BeginPaint(platform::Window) override { return nullptr; }
  void EndPaint(platform::Window, platform::DrawingContext) override {}
  platform::Color GetButtonFaceColor() override { return 0; }
  void FillRectangle(platform::DrawingContext, const platform::Rect&, platform::Color) override {}
  void DrawCentredLabel(platform::DrawingContext, int, int, const char*, platform::Color) override {}

  std::string lastText;
  int textsSet = 0;
  std::string lastBox;
  int boxes = 0;
};

// The snapshot key the simulated volume gives path ("C:\A\B" upper case),
// with the current folder C:\ ; "" for a name it does not simulate.
using sim_install::VolumeKey;

// The keys of a canonical path's ancestors and itself, outermost first.
std::set<std::string> KeyAndAncestors(const std::string& key);

// Entries of after that are new or differ from before, and entries of
// before that are gone.
struct Changes {
  std::set<std::string> added;
  std::set<std::string> changed;
  std::set<std::string> removed;
};
Changes Compare(const platform::sim::FileSystemSnapshot& before,
                const platform::sim::FileSystemSnapshot& after);

// A printable form of a text for failure messages.
std::string Show(const std::string& text);

}  // namespace fuzz
