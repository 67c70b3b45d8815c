#include "tools/install_benchmark/sim_product_machine.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "installer/engine/install_run.h"
#include "installer/engine/wizard_state.h"
#include "installer/wizard/progress_page_reporter.h"

using platform::sim::ControlKind;
using platform::sim::DialogTemplate;

namespace {

HRESULT STDAPICALLTYPE Registered() { return S_OK; }

// The worker of the progress page; the page procedure is a plain function,
// so what it runs is handed over here.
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
      {1019, ControlKind::Button, "&Quit", {75, 23}},
  };
  return t;
}

}  // namespace

CSimProductMachine::CSimProductMachine(const ManifestEntry* table, int count)
    : m_table(table), m_count(count) {
  m_ui.DefineTemplate(ProgressTemplate());
  m_ui.DefineTemplate(RetryTemplate());
  m_ui.SetStepTimeout(std::chrono::milliseconds(60000));
  m_machine.SetUi(&m_ui);
  m_machine.files.AddDrive('D');
  m_machine.files.MakeFolders(kSource);
  m_machine.files.MakeFolders(kTarget);
  for (int i = 0; i < count; ++i) {
    const ManifestEntry& e = table[i];
    const std::string folder = std::string(kSource) + e.folder;
    if (e.flags & INST_DIRECTORY) {
      m_machine.files.MakeFolders(folder + "/" + e.name);
      continue;
    }
    m_machine.files.PutFile(folder + "\\" + e.name, std::string("contents of ") + e.name,
                            platform::FILE_ATTR_READONLY, 126000000000000000ULL);
    if (e.flags & INST_SELFREG) {
      const std::string dll = std::string(platform::sim::CSimMachine::kSystemFolder) + "\\" + e.name;
      m_machine.modules.AddLibrary(dll);
      m_machine.modules.AddExport(dll, "DllRegisterServer", Registered);
      m_machine.modules.AddExport(dll, "DllUnregisterServer", Registered);
    }
  }
  std::strcpy(SourceRoot, kSource);
  std::strcpy(TargetRoot, kTarget);
  InstallType = INSTALL_FULL;
  IsWindowsNT = 0;
  CancelRequested = false;
  ProgressPos = 0;
  ProgressTotal = count;
}

int CSimProductMachine::RunInstallOnPage() {
  g_worker.table = m_table;
  g_worker.count = m_count;
  m_ui.AwaitEnd(108);
  const int result = m_ui.RunModal(108, nullptr, ProgressPage);
  if (g_worker.thread.joinable()) g_worker.thread.join();
  return result;
}

int CSimProductMachine::FileCount() {
  int files = 0;
  for (const auto& [key, entry] : m_machine.files.Snapshot())
    files += (entry.attributes & platform::FILE_ATTR_DIRECTORY) ? 0 : 1;
  return files;
}
