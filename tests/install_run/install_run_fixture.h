// A simulated Windows 98 machine with the wizard's templates, on which a
// test runs the install of a manifest table exactly as the wizard's worker
// does: the progress page opens, a worker thread runs the install and ends
// the page with its result.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "platform/com_types.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_ui.h"
#include "tests/support/sim_install.h"

namespace install_run_test {

// The two status lines of the progress page.
enum class Line { Action, Status };

struct LineText {
  Line line;
  std::string text;
  bool operator==(const LineText& o) const { return line == o.line && text == o.text; }
};
std::ostream& operator<<(std::ostream& out, const LineText& t);

// What the two status lines show when the progress bar is painted, which
// the run does once at the end of every manifest entry.
struct LinesAtPaint {
  std::string action;
  std::string status;
  bool operator==(const LinesAtPaint& o) const { return action == o.action && status == o.status; }
};
std::ostream& operator<<(std::ostream& out, const LinesAtPaint& l);

// The simulated user interface, also keeping what the two status lines
// show, each change of a line's text in order (a text the line already
// shows changes nothing and is counted apart), and able to press
// "&Quit Install" at the moment the status line takes a given text (the
// run is then handling that entry).
class RecordingUi : public platform::sim::CSimUi {
 public:
  bool SetText(platform::Window window, const char* text) override;
  void DrawCentredLabel(platform::DrawingContext dc, int centreX, int top, const char* text,
                        platform::Color color) override;

  void CancelWhenStatusIs(const std::string& text);
  std::vector<LineText> Transcript();
  std::vector<std::string> Texts(Line line);
  // Texts set on a line that already showed them.
  int RepeatedTexts();
  std::vector<LinesAtPaint> LinesAtPaints();

 private:
  std::string ShownText(int controlId);

  std::mutex m_mutex;
  std::vector<LineText> m_transcript;
  std::vector<LinesAtPaint> m_atPaints;
  int m_repeated = 0;
  std::string m_cancelTrigger;
};

// One manifest entry.
ManifestEntry Entry(const char* name, const char* folder, int flags);

// Registration entry points for the simulated DLLs, with counts of the calls.
struct DllCalls {
  static int registrations;
  static int unregistrations;
};

class InstallRunTest : public ::testing::Test {
 public:
  static constexpr const char* kSource = sim_install::kSource;
  static constexpr const char* kTarget = sim_install::kTarget;
  static constexpr const char* kGroup = "C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint";
  // A source file's last-write time; target files made "newer" lie after it.
  static constexpr platform::FileTime kSourceTime = sim_install::kSourceTime;

  InstallRunTest();
  ~InstallRunTest() override;

  // Puts every file of the table into the source tree, the DLLs as
  // libraries that register (S_OK) in the system folder they go to.
  void PutSource(const ManifestEntry* table, int count);
  void PutSource(const std::vector<ManifestEntry>& table) {
    PutSource(table.data(), static_cast<int>(table.size()));
  }
  // A library at path whose DllRegisterServer answers with result.
  void AddDll(const std::string& path, HRESULT result);

  // Runs the install of table on the progress page; returns the page's result.
  int RunOn(const ManifestEntry* table, int count);
  int RunOn(const std::vector<ManifestEntry>& table) {
    return RunOn(table.data(), static_cast<int>(table.size()));
  }

  // Inspection.
  std::string UninstallLog();
  bool HasFile(const std::string& path) { return machine.files.Exists(path); }
  // The stored "InstallDir", "" when none.
  std::string StoredInstallDir() { return sim_install::StoredInstallDir(machine); }
  // Everything under folder, for before/after comparisons.
  platform::sim::FileSystemSnapshot TreeUnder(const std::string& folder);
  // Labels the progress bar was painted with, in order.
  std::vector<std::string> ProgressLabels();
  // Message boxes, as "title: text".
  std::vector<std::string> Boxes();

  platform::sim::CSimMachine machine;
  RecordingUi ui;
};

// CR LF lines as the uninstall log holds them.
std::string LogLines(std::initializer_list<const char*> lines);

}  // namespace install_run_test
