#include "tests/support/sim_install.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "installer/engine/install_run.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/progress_page_reporter.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/registry.h"
#include "tests/support/wizard_templates.h"

namespace sim_install {

namespace {

// The page procedure is a plain function, so what its worker runs is handed
// over here.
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

}  // namespace

void PrepareInstallMachine(platform::sim::CSimMachine& machine, platform::sim::CSimUi& ui,
                           const char* sourceRoot, const char* targetRoot, int total) {
  DefineWizardTemplates(ui);
  // A whole install is one step of the script; under ThreadSanitizer on a
  // busy two-core machine it has taken over a minute.
  ui.SetStepTimeout(std::chrono::milliseconds(300000));
  machine.SetUi(&ui);
  machine.files.AddDrive('D');
  machine.files.MakeFolders(sourceRoot);
  machine.files.MakeFolders(targetRoot);

  std::strcpy(SourceRoot, sourceRoot);
  std::strcpy(TargetRoot, targetRoot);
  InstallType = INSTALL_FULL;
  IsWindowsNT = 0;
  CancelRequested = false;
  ProgressPos = 0;
  ProgressTotal = total;
}

void PutProductSource(platform::sim::CSimMachine& machine, const std::string& sourceRoot,
                      const ManifestEntry* table, int count, DllExportsOf exportsOf) {
  int dlls = 0;
  for (int i = 0; i < count; ++i) {
    const ManifestEntry& e = table[i];
    const std::string folder = sourceRoot + e.folder;
    if (e.flags & INST_DIRECTORY) {
      machine.files.MakeFolders(folder + "/" + e.name);
      continue;
    }
    machine.files.PutFile(folder + "\\" + e.name,
                          std::string("contents of ") + e.folder + "/" + e.name,
                          platform::FILE_ATTR_READONLY, kSourceTime);
    if (e.flags & INST_SELFREG) {
      const std::string dll = std::string(platform::sim::CSimMachine::kSystemFolder) + "\\" + e.name;
      const DllExports exports = exportsOf(dlls++);
      machine.modules.AddLibrary(dll);
      machine.modules.AddExport(dll, "DllRegisterServer", exports.registerServer);
      machine.modules.AddExport(dll, "DllUnregisterServer", exports.unregisterServer);
    }
  }
}

int RunInstallOnPage(platform::sim::CSimUi& ui, const ManifestEntry* table, int count) {
  g_worker.table = table;
  g_worker.count = count;
  const int result = ui.RunModal(IDD_PROGRESS, nullptr, ProgressPage);
  if (g_worker.thread.joinable()) g_worker.thread.join();
  return result;
}

std::string StoredInstallDir(platform::sim::CSimMachine& machine) {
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

}  // namespace sim_install
