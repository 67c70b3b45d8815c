#include "tests/install_run/install_run_fixture.h"

#include <cstring>
#include <ostream>
#include <thread>

#include "installer/engine/install_run.h"
#include "installer/engine/wizard_state.h"
#include "installer/wizard/progress_page_reporter.h"
#include "installer/wizard/progress_bar.h"
#include "platform/registry.h"

namespace install_run_test {

using platform::sim::ControlKind;
using platform::sim::ControlTemplate;
using platform::sim::DialogTemplate;

int DllCalls::registrations = 0;
int DllCalls::unregistrations = 0;

namespace {

HRESULT STDAPICALLTYPE RegisterOk() {
  ++DllCalls::registrations;
  return S_OK;
}
HRESULT STDAPICALLTYPE RegisterRefused() {
  ++DllCalls::registrations;
  return S_FALSE;
}
HRESULT STDAPICALLTYPE Unregister() {
  ++DllCalls::unregistrations;
  return S_OK;
}

// The worker of the progress page, as the wizard runs it: the page's
// opening starts it, it ends the page with the install's result.
struct Worker {
  const ManifestEntry* table = nullptr;
  int count = 0;
  std::thread thread;
};
Worker g_worker;

bool ProgressPage(platform::Window page, const platform::PageMessage& message) {
  if (message.event != platform::PageEvent::Open) return false;
  g_worker.thread = std::thread([page] {
    CProgressPageReporter reporter(page);
    const int result = RunInstallOf(g_worker.table, g_worker.count, reporter, SourceRoot, TargetRoot);
    platform::Current().ui->EndModal(page, result);
  });
  return true;
}

DialogTemplate ProgressTemplate() {
  DialogTemplate t;
  t.id = 108;
  t.closeBox = false;
  t.controls = {
      {1001, ControlKind::Button, "&Quit Install", {75, 23}},
      {1010, ControlKind::Text, "(Current Action)", {225, 16}},
      {1012, ControlKind::Text, "(Status)", {225, 16}},
      // 155 x 23 dialog units of 8-point MS Sans Serif.
      {1016, ControlKind::Frame, "", {232, 37}},
  };
  return t;
}

DialogTemplate RetryTemplate() {
  DialogTemplate t;
  t.id = 113;
  t.title = "Could not copy DLL";
  t.closeBox = false;
  t.controls = {
      {1017, ControlKind::DefaultButton, "&Retry", {75, 23}},
      {1018, ControlKind::Button, "&Ignore", {75, 23}},
      {1019, ControlKind::DefaultButton, "&Quit", {75, 23}},
  };
  return t;
}

void CopyField(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const LineText& t) {
  return out << (t.line == Line::Action ? "action" : "status") << " \"" << t.text << "\"";
}

std::ostream& operator<<(std::ostream& out, const LinesAtPaint& l) {
  return out << "action \"" << l.action << "\", status \"" << l.status << "\"";
}

std::string RecordingUi::ShownText(int controlId) {
  platform::Window page = FindOpenPage(108);
  char text[400] = "";
  if (page) CSimUi::GetText(GetControl(page, controlId), text, sizeof text);
  return text;
}

bool RecordingUi::SetText(platform::Window window, const char* text) {
  platform::Window page = FindOpenPage(108);
  const bool action = page && window == GetControl(page, 1010);
  const bool status = page && window == GetControl(page, 1012);
  const std::string before = (action || status) ? ShownText(action ? 1010 : 1012) : "";
  const bool done = CSimUi::SetText(window, text);
  if (action || status) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (before == text)
      ++m_repeated;
    else
      m_transcript.push_back({action ? Line::Action : Line::Status, text});
    if (status && !m_cancelTrigger.empty() && m_cancelTrigger == text) CancelRequested = true;
  }
  return done;
}

void RecordingUi::DrawCentredLabel(platform::DrawingContext dc, int centreX, int top,
                                   const char* text, platform::Color color) {
  CSimUi::DrawCentredLabel(dc, centreX, top, text, color);
  LinesAtPaint lines{ShownText(1010), ShownText(1012)};
  std::lock_guard<std::mutex> guard(m_mutex);
  m_atPaints.push_back(lines);
}

int RecordingUi::RepeatedTexts() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_repeated;
}

std::vector<LinesAtPaint> RecordingUi::LinesAtPaints() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_atPaints;
}

void RecordingUi::CancelWhenStatusIs(const std::string& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_cancelTrigger = text;
}

std::vector<LineText> RecordingUi::Transcript() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_transcript;
}

std::vector<std::string> RecordingUi::Texts(Line line) {
  std::vector<std::string> texts;
  for (const LineText& t : Transcript())
    if (t.line == line) texts.push_back(t.text);
  return texts;
}

ManifestEntry Entry(const char* name, const char* folder, int flags) {
  ManifestEntry e;
  CopyField(e.name, sizeof e.name, name);
  CopyField(e.folder, sizeof e.folder, folder);
  e.flags = flags;
  return e;
}

InstallRunTest::InstallRunTest() {
  ui.DefineTemplate(ProgressTemplate());
  ui.DefineTemplate(RetryTemplate());
  // A whole install is one step of the script; under ThreadSanitizer on a
  // busy two-core machine it has taken over a minute, so the limit only
  // catches a run that hangs.
  ui.SetStepTimeout(std::chrono::milliseconds(300000));
  machine.SetUi(&ui);
  machine.files.AddDrive('D');
  machine.files.MakeFolders(kSource);
  // The confirm page has made the target folder before the run starts.
  machine.files.MakeFolders(kTarget);

  std::strcpy(SourceRoot, kSource);
  std::strcpy(TargetRoot, kTarget);
  InstallType = INSTALL_FULL;
  IsWindowsNT = 0;
  CancelRequested = false;
  ProgressPos = 0;
  ProgressTotal = 0;
  DllCalls::registrations = 0;
  DllCalls::unregistrations = 0;
}

InstallRunTest::~InstallRunTest() {
  if (g_worker.thread.joinable()) g_worker.thread.join();
  EXPECT_TRUE(ui.Errors().empty()) << ui.Errors().front();
}

void InstallRunTest::AddDll(const std::string& path, HRESULT result) {
  machine.modules.AddLibrary(path);
  machine.modules.AddExport(path, "DllRegisterServer", result == S_OK ? RegisterOk : RegisterRefused);
  machine.modules.AddExport(path, "DllUnregisterServer", Unregister);
}

void InstallRunTest::PutSource(const ManifestEntry* table, int count) {
  for (int i = 0; i < count; ++i) {
    const ManifestEntry& e = table[i];
    const std::string folder = std::string(kSource) + e.folder;
    if (e.flags & INST_DIRECTORY) {
      machine.files.MakeFolders(folder + "/" + e.name);
      continue;
    }
    // CD files arrive read-only.
    machine.files.PutFile(folder + "\\" + e.name, std::string("contents of ") + e.name,
                          platform::FILE_ATTR_READONLY, kSourceTime);
    if (e.flags & INST_SELFREG)
      AddDll(std::string(platform::sim::CSimMachine::kSystemFolder) + "\\" + e.name, S_OK);
  }
}

int InstallRunTest::RunOn(const ManifestEntry* table, int count) {
  g_worker.table = table;
  g_worker.count = count;
  ProgressTotal = count;
  const int result = ui.RunModal(108, nullptr, ProgressPage);
  if (g_worker.thread.joinable()) g_worker.thread.join();
  return result;
}

std::string InstallRunTest::UninstallLog() {
  std::string contents;
  machine.files.GetFile(std::string(kTarget) + "\\PM.UNI", &contents);
  return contents;
}

std::string InstallRunTest::StoredInstallDir() {
  platform::RegKey key = 0;
  if (machine.registry.OpenKey(platform::REG_ROOT_CURRENT_USER, "Software\\Nimbra\\Pagemint\\Startup",
                               platform::RegAccess::QueryValue, &key) != 0)
    return {};
  char buffer[400] = "";
  std::uint32_t size = sizeof buffer - 1;
  const long read = machine.registry.QueryValue(key, "InstallDir", nullptr, buffer, &size);
  machine.registry.CloseKey(key);
  return read == 0 ? std::string(buffer) : std::string();
}

platform::sim::FileSystemSnapshot InstallRunTest::TreeUnder(const std::string& folder) {
  platform::sim::FileSystemSnapshot all = machine.files.Snapshot();
  platform::sim::FileSystemSnapshot under;
  std::string prefix = folder;
  for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [key, entry] : all)
    if (key.compare(0, prefix.size(), prefix) == 0) under.emplace(key, entry);
  return under;
}

std::vector<std::string> InstallRunTest::ProgressLabels() {
  std::vector<std::string> labels;
  for (const auto& op : ui.Drawing())
    if (op.kind == platform::sim::DrawOperation::Kind::Label) labels.push_back(op.text);
  return labels;
}

std::vector<std::string> InstallRunTest::Boxes() {
  std::vector<std::string> boxes;
  for (const auto& box : ui.MessageBoxes()) boxes.push_back(box.title + ": " + box.text);
  return boxes;
}

std::string LogLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace install_run_test
