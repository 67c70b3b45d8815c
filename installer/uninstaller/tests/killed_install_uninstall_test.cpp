// An install killed part-way leaves its journal "PM.JNL" and no section in
// "PM.UNI"; UnInstall.exe run then takes away everything the killed run
// made, leaving only what no journal or log records (fonts, shared DLLs).
// Kill points spread over the whole product install; the machine is the
// fault-injection tests' Windows 98 machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "installer/uninstaller/uninstall_resources.h"
#include "installer/uninstaller/uninstall_run.h"
#include "tests/fault_injection/fault_fixture.h"

namespace {

using fault_injection::FaultInjectionTest;
using platform::sim::MachineSnapshot;

class ProfileRun : public FaultInjectionTest {
 public:
  void TestBody() override {}
};

// File-system changes of a whole install, measured once on a machine of
// its own.
std::uint64_t InstallChanges() {
  static const std::uint64_t changes = [] {
    ProfileRun run;
    const std::uint64_t start = run.machine.files.ChangeCount();
    run.RunInstallOfProduct();
    return run.machine.files.ChangeCount() - start;
  }();
  return changes;
}

class KilledInstall : public FaultInjectionTest, public ::testing::WithParamInterface<int> {
 protected:
  void DefineUninstallWindow() {
    platform::sim::DialogTemplate progress;
    progress.id = IDD_UNINSTALL_PROGRESS;
    progress.closeBox = false;
    progress.controls = {
        {IDC_UNINSTALL_PATH, platform::sim::ControlKind::Text, "", {325, 16}},
        {IDC_UNINSTALL_BAR, platform::sim::ControlKind::Frame, "", {232, 37}},
    };
    ui.DefineTemplate(progress);
  }
};

TEST_P(KilledInstall, TheUninstallTakesAwayWhatTheKilledRunMade) {
  const MachineSnapshot before = Snapshot();
  KillAtChange(InstallChanges() * GetParam() / 100);
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  std::string journal;
  ASSERT_TRUE(GetJournal(&journal)) << "the killed run left its journal";

  const std::string program = target + "\\UnInstall.exe";
  machine.modules.SetModulePath(nullptr, program);
  DefineUninstallWindow();
  ui.AwaitEnd(IDD_UNINSTALL_PROGRESS);
  EXPECT_EQ(RunUninstall(), 1);
  // The restart of Windows 98: the program goes through WININIT.INI.
  std::string ini;
  if (machine.files.GetFile("C:\\WINDOWS\\WININIT.INI", &ini)) {
    EXPECT_EQ(ini, "[rename]\r\nNUL=" + program + "\r\n");
    machine.files.DeleteFile(program.c_str());
    machine.files.DeleteFile("C:\\WINDOWS\\WININIT.INI");
  }

  const MachineSnapshot after = Snapshot();
  std::vector<std::string> left;
  for (const auto& [key, entry] : after.files) {
    if (before.files.count(key)) continue;
    bool kept = false;
    for (int i = 0; i < ManifestCount && !kept; ++i) {
      const ManifestEntry& e = InstallManifest[i];
      kept = !(e.flags & INST_IGNORE) && ((e.flags & INST_NOLOG) || (e.flags & INST_FONT)) &&
             fault_injection::VolumeKey(InstalledPath(e)) == key;
    }
    if (!kept) left.push_back(entry.path);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " left, the first: " << left.front();
  for (const auto& [key, entry] : before.files)
    EXPECT_TRUE(after.files.count(key)) << "gone though it was there before: " << entry.path;
}

// Percent of the whole install's changes at which the process dies.
INSTANTIATE_TEST_SUITE_P(KillPoints, KilledInstall, ::testing::Values(1, 10, 35, 60, 85, 99),
                         [](const auto& info) { return "At" + std::to_string(info.param) + "Percent"; });

}  // namespace
