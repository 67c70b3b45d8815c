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
#include "tests/fault_injection/earlier_version.h"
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

  // Runs UnInstall.exe from the target folder and what Windows 98 does at
  // its restart; then everything added since before is what no log
  // records (fonts, shared DLLs) and everything there before is still there.
  void UninstallAndJudge(const MachineSnapshot& before);
};

TEST_P(KilledInstall, TheUninstallTakesAwayWhatTheKilledRunMade) {
  const MachineSnapshot before = Snapshot();
  KillAtChange(InstallChanges() * GetParam() / 100);
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  std::string journal;
  ASSERT_TRUE(GetJournal(&journal)) << "the killed run left its journal";
  UninstallAndJudge(before);
}

void KilledInstall::UninstallAndJudge(const MachineSnapshot& before) {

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

// Killed while a font is copied: a cut "~PMCOPY.TMP" in the fonts folder,
// which no line of the log would name. The journal names it, so the
// uninstall takes it away.
TEST_F(KilledInstall, ACutCopyInTheFontsFolderGoesWithTheUninstall) {
  const MachineSnapshot before = Snapshot();
  const int font = FirstEntryWith(INST_FONT | INST_IGNORE, INST_FONT);
  ASSERT_GT(font, 0);
  const std::string cut = fontsFolder + "\\~PMCOPY.TMP";
  ui.onEntry = [&](int n) {
    if (n == font) machine.files.KillAtChange(2);  // the journal's line, then the copy
  };
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  ASSERT_TRUE(machine.files.Exists(cut)) << "the kill came elsewhere";
  UninstallAndJudge(before);
  EXPECT_FALSE(machine.files.Exists(cut));
}

// A re-install on Windows 98 killed between the two renames of its log's
// replacement: the first install's log lies set aside as "~PMOLD.TMP", no
// "PM.UNI" is there. The uninstall reads the set-aside log, not only the
// journal, and takes the whole product away.
// The change of a second install on Windows 98 that moves its new log into
// place, counted from that install's start; 0 when none leaves the log
// aside. A kill before it leaves the first install's log under its name
// with one section, a kill at it or after does not, so the point is found
// by halving the range (the re-install's end also deletes every file it
// replaced, so the point is not among the last changes).
std::uint64_t LogReplacementKillPoint() {
  static const std::uint64_t point = [] {
    ProfileRun probe;
    probe.machine.files.SetReplacingMoveAvailable(false);
    probe.RunInstallOfProduct();
    const std::uint64_t start = probe.machine.files.ChangeCount();
    probe.RunInstallOfProduct();
    const std::uint64_t total = probe.machine.files.ChangeCount() - start;
    // Kills the second install at change k; true when its log is left aside
    // (*aside), or else whether the first install's log is still in place.
    const auto killAt = [](std::uint64_t k, bool* aside) {
      ProfileRun trial;
      trial.machine.files.SetReplacingMoveAvailable(false);
      trial.RunInstallOfProduct();
      trial.ui.answers = {false, -1};
      trial.KillAtChange(k);
      trial.RunInstallOfProduct();
      std::string log;
      const bool hasLog = trial.machine.files.GetFile(trial.target + "\\PM.UNI", &log);
      *aside = !hasLog && trial.machine.files.Exists(trial.target + "\\~PMOLD.TMP");
      std::size_t sections = 0;
      for (std::size_t at = log.find("<UnInstall"); at != std::string::npos; at = log.find("<UnInstall", at + 1))
        ++sections;
      return hasLog && sections == 1;
    };
    std::uint64_t low = 1, high = total;  // the first install's log is in place at low, not at high
    bool aside = false;
    while (high - low > 1) {
      const std::uint64_t middle = low + (high - low) / 2;
      (killAt(middle, &aside) ? low : high) = middle;
    }
    killAt(high, &aside);
    return aside ? high : std::uint64_t{0};
  }();
  return point;
}

// A re-install on Windows 98 killed between the two renames of its log's
// replacement: the first install's log lies set aside as "~PMOLD.TMP", no
// "PM.UNI" is there. The uninstall reads the set-aside log, not only the
// journal, and takes the whole product away.
TEST_F(KilledInstall, ALogSetAsideByAKilledReplacementIsRead) {
  const std::uint64_t at = LogReplacementKillPoint();
  ASSERT_NE(at, 0u) << "no kill point leaves the log set aside";
  const MachineSnapshot before = Snapshot();
  machine.files.SetReplacingMoveAvailable(false);
  ASSERT_EQ(RunInstallOfProduct(), 1);
  ui.answers = {false, -1};
  KillAtChange(at);
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  ASSERT_FALSE(machine.files.Exists(target + "\\PM.UNI"));
  ASSERT_TRUE(machine.files.Exists(target + "\\~PMOLD.TMP"));
  ui.answers = {true, 0};
  UninstallAndJudge(before);
  EXPECT_NE(ui.Boxes().back().find("has been removed from your computer"), std::string::npos)
      << ui.Boxes().back();
  EXPECT_FALSE(machine.files.Exists(target + "\\~PMOLD.TMP"));
}

// Percent of the whole install's changes at which the process dies.
INSTANTIATE_TEST_SUITE_P(KillPoints, KilledInstall, ::testing::Values(1, 10, 35, 60, 85, 99),
                         [](const auto& info) { return "At" + std::to_string(info.param) + "Percent"; });

// A re-install over an earlier version killed in the middle of its files,
// with the earlier files it replaced kept aside under "~PMK….TMP" names: the
// uninstall first gives them their names back, then takes the whole product
// away, so that no kept file is left behind in the folders.
TEST_F(KilledInstall, TheFilesAKilledReinstallKeptGoWithTheProduct) {
  const MachineSnapshot before = Snapshot();
  ASSERT_TRUE(fault_injection::InstallEarlierVersion(*this, false));
  ui.answers = {false, -1};
  ui.onEntry = [&](int n) {
    if (n == ManifestCount / 2) machine.files.KillAtChange(1);
  };
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  int kept = 0;
  for (const auto& [key, entry] : Snapshot().files)
    kept += key.find("\\~PMK") != std::string::npos ? 1 : 0;
  ASSERT_GT(kept, 0) << "the killed run kept nothing";
  ui.answers = {true, 0};
  UninstallAndJudge(before);
}

}  // namespace
