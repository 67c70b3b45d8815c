// A re-install over an earlier version whose every file is older and holds
// other contents, stopped in each way a run can be stopped: the undo gives
// back the earlier version byte for byte, with each file's last-write time
// and attributes, the earlier "PM.UNI" and "InstallDir"; nothing of the run
// is left in the target. A completed re-install leaves the new version and
// none of the files it replaced.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "tests/fault_injection/earlier_version.h"
#include "tests/fault_injection/fault_fixture.h"

namespace fault_injection {
namespace {

using platform::sim::FileSystemSnapshot;
using platform::sim::MachineSnapshot;

int LastEntryWith(int bit) {
  for (int i = ManifestCount; i >= 1; --i)
    if (InstallManifest[i - 1].flags & bit) return i;
  return 0;
}

struct Stop {
  const char* name;
  // Sets the fault up before the re-install; may set ui hooks.
  std::function<void(FaultInjectionTest&)> arrange;
  Answers answers;
};

std::ostream& operator<<(std::ostream& out, const Stop& s) { return out << s.name; }

const std::vector<Stop>& Stops() {
  static const std::vector<Stop> stops = {
      {"cancel early",
       [](FaultInjectionTest& t) {
         t.ui.onEntry = [](int n) {
           if (n == 40) CancelRequested = true;
         };
       },
       {true, 0}},
      {"cancel in the middle",
       [](FaultInjectionTest& t) {
         t.ui.onEntry = [](int n) {
           if (n == ManifestCount / 2) CancelRequested = true;
         };
       },
       {true, 0}},
      {"cancel at the last entry but one",
       [](FaultInjectionTest& t) {
         t.ui.onEntry = [](int n) {
           if (n == ManifestCount - 1) CancelRequested = true;
         };
       },
       {true, 0}},
      {"Quit in the retry dialog (the last shared DLL in use)",
       [](FaultInjectionTest& t) {
         t.machine.files.SetInUse(t.InstalledPath(InstallManifest[LastEntryWith(INST_SELFREG) - 1]), true);
       },
       {true, -1}},
      {"No after a full disk from the middle",
       [](FaultInjectionTest& t) {
         t.ui.onEntry = [&t](int n) {
           if (n == ManifestCount / 2) t.machine.files.SetDiskFull('C', true);
         };
         t.ui.onQuestion = [&t] { t.machine.files.SetDiskFull('C', false); };
       },
       {false, 0}},
      {"No after a disk that fills from the first entry",
       [](FaultInjectionTest& t) {
         t.ui.onEntry = [&t](int n) {
           if (n == 1) t.machine.files.SetFreeSpace('C', 1000);
         };
         t.ui.onQuestion = [&t] { t.machine.files.SetDiskFull('C', false); };
       },
       {false, 0}},
  };
  return stops;
}

class ReinstallRollback : public FaultInjectionTest,
                          public ::testing::WithParamInterface<std::tuple<Stop, bool>> {
 protected:
  // Every entry under the target as before: same names, contents, times
  // and attributes; nothing added.
  void ExpectTargetAsBefore(const MachineSnapshot& before) {
    const std::string prefix = VolumeKey(target) + "\\";
    const FileSystemSnapshot after = machine.Snapshot().files;
    std::vector<std::string> wrong;
    for (const auto& [key, entry] : before.files) {
      if (key.compare(0, prefix.size(), prefix) != 0) continue;
      auto now = after.find(key);
      if (now == after.end()) wrong.push_back("gone: " + entry.path);
      else if (now->second != entry) wrong.push_back("changed: " + entry.path);
    }
    for (const auto& [key, entry] : after)
      if (key.compare(0, prefix.size(), prefix) == 0 && !before.files.count(key))
        wrong.push_back("added: " + entry.path);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " entries differ, the first: " << wrong.front();
  }
};

TEST_P(ReinstallRollback, LeavesTheEarlierVersionExactlyAsItWas) {
  const auto& [stop, windows95] = GetParam();
  ASSERT_TRUE(InstallEarlierVersion(*this, windows95));
  const MachineSnapshot before = Snapshot();
  const std::string installDir = StoredInstallDir();
  ASSERT_FALSE(installDir.empty());

  stop.arrange(*this);
  ui.answers = stop.answers;
  EXPECT_EQ(RunInstallOfProduct(), 0);
  machine.files.ClearFaults();
  ExpectTargetAsBefore(before);
  ExpectUndoneTo(before);
  EXPECT_EQ(StoredInstallDir(), installDir);
}

INSTANTIATE_TEST_SUITE_P(Stopped, ReinstallRollback,
                         ::testing::Combine(::testing::ValuesIn(Stops()), ::testing::Bool()),
                         [](const auto& info) {
                           return "Case" + std::to_string(info.index);
                         });

class CompletedReinstall : public ReinstallRollback {};

TEST_P(CompletedReinstall, LeavesTheNewVersionAndNoneOfTheFilesItReplaced) {
  ASSERT_TRUE(InstallEarlierVersion(*this, std::get<1>(GetParam())));
  const MachineSnapshot before = Snapshot();
  ui.answers = {true, 0};
  ASSERT_EQ(RunInstallOfProduct(), 1);
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (!IsProductFile(e)) continue;
    std::string installed, wanted;
    machine.files.GetFile(InstalledPath(e), &installed);
    machine.files.GetFile(SourcePath(e), &wanted);
    ASSERT_EQ(installed, wanted) << InstalledPath(e);
  }
  // Nothing but the product, its log and the shortcuts (listed again, as
  // every re-install lists them): no kept file, no journal.
  std::set<std::string> shortcuts;
  for (const char* name : {"Pagemint", "Pagemint UnInstall", "Readme File"})
    shortcuts.insert(VolumeKey(programsFolder + "\\Nimbra Pagemint\\" + name + ".lnk"));
  ExpectLogListsWhatWasCreated(before, 1, shortcuts);
  for (const auto& [key, entry] : machine.Snapshot().files)
    EXPECT_EQ(key.find("\\~PM"), std::string::npos) << entry.path;
  EXPECT_FALSE(machine.files.Exists(target + "\\PM.JNL"));
}

INSTANTIATE_TEST_SUITE_P(Reinstall, CompletedReinstall,
                         ::testing::Combine(::testing::Values(Stops().front()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::get<1>(info.param) ? "Windows95" : "ReplacingRename";
                         });

}  // namespace
}  // namespace fault_injection
