/*
 * Sets up a simulated machine, runs a manifest table on it and keeps what the run showed, so that
 * tests can compare both with what is left behind. A test puts its source files in place first,
 * then calls RunOn, then reads the log, the file tree, the boxes and the recorded texts.
 * RecordingUi passes each text and label on to CSimUi and notes it under a mutex, because the
 * install runs on a worker thread. The DLL counters are shared by all tests of the process, so the
 * fixture's constructor sets them back to zero.
 */
#include "tests/install_run/install_run_fixture.h"

#include <cstring>
#include <ostream>

#include "installer/engine/shared_state.h"
#include "installer/wizard/wizard_resources.h"

namespace install_run_test {

// Static because the DLL entry points are plain functions and have no object to count in.
int DllCalls::registrations = 0;
int DllCalls::unregistrations = 0;

namespace {

HRESULT STDAPICALLTYPE RegisterOk() {
  ++DllCalls::registrations;
  return S_OK;
}
// S_FALSE is a success code by its sign, so a caller that tests with SUCCEEDED alone would not see
// this refusal. The call is counted all the same.
HRESULT STDAPICALLTYPE RegisterRefused() {
  ++DllCalls::registrations;
  return S_FALSE;
}
HRESULT STDAPICALLTYPE Unregister() {
  ++DllCalls::unregistrations;
  return S_OK;
}

// The argument is ignored: each library gets the same pair, and the counters add up over all of
// them.
sim_install::DllExports CountingExports(int) { return {RegisterOk, Unregister}; }

// Zeroing the field first and copying at most size - 1 characters keeps the last byte zero, so a
// longer text is cut but still terminated. The size must be at least 1.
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

// Gives "" when the progress page is not open. It takes no lock, so SetText and the label drawing
// call it before they lock m_mutex.
std::string RecordingUi::ShownText(int controlId) {
  platform::Window page = FindOpenPage(IDD_PROGRESS);
  char text[400] = "";
  if (page) CSimUi::GetText(GetControl(page, controlId), text, sizeof text);
  return text;
}

bool RecordingUi::SetText(platform::Window window, const char* text) {
  platform::Window page = FindOpenPage(IDD_PROGRESS);
  const bool action = page && window == GetControl(page, IDC_PROGRESS_ACTION);
  const bool status = page && window == GetControl(page, IDC_PROGRESS_STATUS);
  // The old text has to be read before the base call replaces it; otherwise every text would look
  // like a repeat.
  const std::string before =
      (action || status) ? ShownText(action ? IDC_PROGRESS_ACTION : IDC_PROGRESS_STATUS) : "";
  const bool done = CSimUi::SetText(window, text);
  if (action || status) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (before == text)
      ++m_repeated;
    else
      m_transcript.push_back({action ? Line::Action : Line::Status, text});
    // Stands outside the repeat check, so a matching status cancels even if the line already
    // showed it. An empty trigger switches this off.
    if (status && !m_cancelTrigger.empty() && m_cancelTrigger == text) CancelRequested = true;
  }
  return done;
}

void RecordingUi::DrawCentredLabel(platform::DrawingContext dc, int centreX, int top,
                                   const char* text, platform::Color color) {
  CSimUi::DrawCentredLabel(dc, centreX, top, text, color);
  LinesAtPaint lines{ShownText(IDC_PROGRESS_ACTION), ShownText(IDC_PROGRESS_STATUS)};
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

// Returns a copy made under the lock, so the caller can walk through it while the worker still
// adds lines.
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
  sim_install::PrepareInstallMachine(machine, ui, kSource, kTarget, 0);
  DllCalls::registrations = 0;
  DllCalls::unregistrations = 0;
}

// GoogleTest evaluates the streamed message only on failure, so front() is not reached when there
// are no errors.
InstallRunTest::~InstallRunTest() {
  EXPECT_TRUE(ui.Errors().empty()) << ui.Errors().front();
}

void InstallRunTest::AddDll(const std::string& path, HRESULT result) {
  machine.modules.AddLibrary(path);
  machine.modules.AddExport(path, "DllRegisterServer", result == S_OK ? RegisterOk : RegisterRefused);
  machine.modules.AddExport(path, "DllUnregisterServer", Unregister);
}

void InstallRunTest::PutSource(const ManifestEntry* table, int count) {
  sim_install::PutProductSource(machine, kSource, table, count, CountingExports);
}

int InstallRunTest::RunOn(const ManifestEntry* table, int count) {
  // Set before the run, so that progress is measured against this table and not an earlier one.
  ProgressTotal = count;
  return sim_install::RunInstallOnPage(ui, table, count);
}

std::string InstallRunTest::UninstallLog() {
  std::string contents;
  machine.files.GetFile(std::string(kTarget) + "\\PM.UNI", &contents);
  return contents;
}

platform::sim::FileSystemSnapshot InstallRunTest::TreeUnder(const std::string& folder) {
  platform::sim::FileSystemSnapshot all = machine.files.Snapshot();
  platform::sim::FileSystemSnapshot under;
  std::string prefix = folder;
  // The prefix is put in upper case to match the snapshot's keys. The cast matters because toupper
  // is undefined for negative char values.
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
  // The last line gets its CR LF too, so sections can be joined with a plain +.
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace install_run_test
