// A re-install over an earlier version (every product file older, other
// contents, some read-only) killed at a change of the file system, then the
// installer started again and cancelled at once: the new run first deals
// with what the dead one kept of the files it replaced. Afterwards every
// product file is the earlier version whole (contents, last-write time,
// attributes) or, when the dead run had written its log and said so in its
// journal, every one is the new version: never a mix. No kept file and no
// journal is left.
//
// Kill points, with and without the replacing rename: every k-th change of
// the re-install (k = its changes / 24), every change of one replaced file,
// and the changes around the end of its file phase, its log and the start of
// the kept files' deletion.
#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "tests/fault_injection/earlier_version.h"
#include "tests/fault_injection/fault_fixture.h"

namespace fault_injection {
namespace {

using platform::sim::MachineSnapshot;

class ProfileRun : public FaultInjectionTest {
 public:
  void TestBody() override {}
};

// The re-install's changes in all and before each entry starts, measured
// once per variant on a machine of its own.
struct ReinstallProfile {
  std::uint64_t total = 0;
  std::vector<std::uint64_t> atEntry;
  int productFiles = 0;
};

ReinstallProfile Measure(bool windows95) {
  ReinstallProfile p;
  ProfileRun run;
  InstallEarlierVersion(run, windows95);
  p.atEntry.assign(ManifestCount + 2, 0);
  const std::uint64_t start = run.machine.files.ChangeCount();
  run.ui.onEntry = [&](int n) { p.atEntry[n] = run.machine.files.ChangeCount() - start; };
  run.RunInstallOfProduct();
  p.total = run.machine.files.ChangeCount() - start;
  for (int i = 0; i < ManifestCount; ++i) p.productFiles += IsProductFile(InstallManifest[i]) ? 1 : 0;
  return p;
}

const ReinstallProfile& Profile(bool windows95) {
  static const ReinstallProfile profiles[2] = {Measure(false), Measure(true)};
  return profiles[windows95];
}

// A product file in the middle of the manifest.
int ReplacedEntry() {
  for (int n = ManifestCount / 2; n <= ManifestCount; ++n)
    if ((InstallManifest[n - 1].flags & ~INST_OPTIONAL) == 0) return n;
  return 0;
}

enum class Group { Sweep, OneFile, End };
struct KillCase {
  Group group;
  int index;
  bool windows95;
};
std::ostream& operator<<(std::ostream& out, const KillCase& c) {
  const char* names[] = {"sweep", "one replaced file", "end"};
  return out << names[static_cast<int>(c.group)] << " " << c.index << (c.windows95 ? ", Windows 95" : "");
}

constexpr int kSweepPoints = 24;
constexpr int kOneFilePoints = 5;
// Around the log's section and the journal's "done" line: the file phase's
// last entry, the shortcuts, the log, then the first deletions.
constexpr int kEndPoints = 24;

std::uint64_t KillPoint(const KillCase& c) {
  const ReinstallProfile& p = Profile(c.windows95);
  switch (c.group) {
    case Group::Sweep: return 1 + static_cast<std::uint64_t>(c.index) * (p.total / kSweepPoints);
    case Group::OneFile: {
      const int n = ReplacedEntry();
      const std::uint64_t point = p.atEntry[n] + 1 + static_cast<std::uint64_t>(c.index);
      return point <= p.atEntry[n + 1] ? point : 0;
    }
    case Group::End: {
      // Every product file is replaced and kept, so their deletions (three
      // changes for each read-only one, every seventh) and the journal's
      // removal are the run's last changes; the journal's "done" line is
      // written just before them.
      const std::uint64_t deletions =
          static_cast<std::uint64_t>(p.productFiles) + 2 * static_cast<std::uint64_t>(p.productFiles / 7);
      const std::uint64_t doneLine = p.total - 1 - deletions;
      return doneLine - (kEndPoints - 8) + static_cast<std::uint64_t>(c.index);
    }
  }
  return 0;
}

// The sweep's figures, printed when the program ends.
struct Figures {
  int kills = 0;
  int filesJudged = 0;
  int notEarlier = 0;      // after a run that had not said it was done
  int notNew = 0;          // after a run that had
  int afterDone = 0;       // kills after the run was done
  ~Figures() {
    std::cout << "re-install kill sweep: " << kills << " kills, " << filesJudged << " files judged, "
              << notEarlier << " not the earlier version, " << notNew << " not the new one (" << afterDone
              << " kills after the run was done)\n";
  }
};
Figures g_figures;

class KillReinstall : public FaultInjectionTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillReinstall, EveryFileIsTheEarlierVersionOrAfterACompletedRunTheNewOne) {
  const KillCase& c = GetParam();
  const std::uint64_t at = KillPoint(c);
  ASSERT_NE(at, 0u) << "the manifest has no such kill point";
  ASSERT_TRUE(InstallEarlierVersion(*this, c.windows95));
  const MachineSnapshot before = Snapshot();

  ui.answers = {false, -1};
  KillAtChange(at);
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed()) << "the run ended before change " << at;
  std::string journal;
  const bool hadJournal = GetJournal(&journal);
  // Done: the journal says so, or it is gone after the log got the run's
  // section (a kill before the journal was made leaves the earlier log).
  // A "done" line cut by the kill is no line.
  const std::size_t doneLine = journal.find("\n8 ");
  const bool done = hadJournal ? doneLine != std::string::npos &&
                                     journal.find("\r\n", doneLine + 1) != std::string::npos
                               : UninstallLog().find("<UnInstall Infomation>", 1) != std::string::npos;

  if (c.group == Group::End) {
    EXPECT_EQ(done, c.index >= kEndPoints - 7) << "the end window does not sit around the done line";
  }

  // The next run: its recovery, then "&Quit Install" before its first entry.
  RestartAfterKill();
  ui.answers = {true, 0};
  CancelRequested = true;
  EXPECT_EQ(RunInstallOfProduct(), 0);

  const MachineSnapshot after = Snapshot();
  int wrongFiles = 0;
  std::string firstWrong;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (!IsProductFile(e)) continue;
    const std::string key = VolumeKey(InstalledPath(e));
    const auto now = after.files.find(key);
    bool right = false;
    if (now != after.files.end()) {
      if (done) {
        std::string wanted;
        machine.files.GetFile(SourcePath(e), &wanted);
        right = now->second.contents == wanted;
      } else {
        right = now->second == before.files.at(key);
      }
    }
    if (!right && firstWrong.empty()) firstWrong = InstalledPath(e);
    wrongFiles += right ? 0 : 1;
    ++g_figures.filesJudged;
  }
  ++g_figures.kills;
  g_figures.afterDone += done ? 1 : 0;
  (done ? g_figures.notNew : g_figures.notEarlier) += wrongFiles;
  EXPECT_EQ(wrongFiles, 0) << "the first: " << firstWrong << (done ? " (not the new version)" : " (not the earlier version)");

  for (const auto& [key, entry] : after.files)
    EXPECT_EQ(key.find("\\~PM"), std::string::npos) << "left behind: " << entry.path;
  EXPECT_FALSE(GetJournal(nullptr)) << "the journal outlived the next run";
}

std::vector<KillCase> Cases() {
  std::vector<KillCase> cases;
  for (const bool windows95 : {false, true}) {
    for (int i = 0; i < kSweepPoints; ++i) cases.push_back({Group::Sweep, i, windows95});
    for (int i = 0; i < kOneFilePoints; ++i) cases.push_back({Group::OneFile, i, windows95});
    for (int i = 0; i < kEndPoints; ++i) cases.push_back({Group::End, i, windows95});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Reinstall, KillReinstall, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace fault_injection
