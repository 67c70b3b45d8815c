// The installer killed in the middle of a full install, then started again
// on the same machine and run to the end: every product file equals its
// source, "PM.UNI" has one section that lists exactly what the two runs
// made (each path once, nothing that was there before), no temporary copy
// and no journal is left, and a previous version's files are either as they
// were or, where the install replaces them, the new ones.
//
// Kill points: every k-th change of the file system over the whole install
// (k = the install's changes / 120), every change while one product file is
// copied, and every change of the closing steps (shortcuts, log, journal).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "tests/fault_injection/fault_fixture.h"

namespace fault_injection {
namespace {

using platform::sim::MachineSnapshot;

const std::string kOldProgram = std::string(kTarget) + "\\Pagemint.exe";
const std::string kOldReadme = std::string(kTarget) + "\\Readme.txt";

// Changes a full install makes, in all and up to the start of each entry,
// measured once on a machine of its own.
struct InstallProfile {
  std::uint64_t total = 0;
  std::vector<std::uint64_t> atEntry;  // atEntry[n]: changes before entry n starts
};

class ProfileRun : public FaultInjectionTest {
 public:
  void TestBody() override {}
};

// The machine a case starts from.
void Prepare(FaultInjectionTest& t, bool previousVersion, bool windows95) {
  if (previousVersion) {
    t.machine.files.PutFile(kOldProgram, "previous program", platform::FILE_ATTR_READONLY, kSourceTime - 10);
    t.machine.files.PutFile(kOldReadme, "readme the user edited", platform::FILE_ATTR_READONLY,
                            kSourceTime + 10);
  }
  if (windows95) t.machine.files.SetReplacingMoveAvailable(false);
}

InstallProfile Measure(bool previousVersion, bool windows95) {
  InstallProfile p;
  ProfileRun run;
  Prepare(run, previousVersion, windows95);
  p.atEntry.assign(ManifestCount + 2, 0);
  const std::uint64_t start = run.machine.files.ChangeCount();
  run.ui.onEntry = [&](int n) { p.atEntry[n] = run.machine.files.ChangeCount() - start; };
  run.RunInstallOfProduct();
  p.total = run.machine.files.ChangeCount() - start;
  return p;
}

const InstallProfile& Profile(bool previousVersion, bool windows95) {
  static const InstallProfile profiles[2][2] = {{Measure(false, false), Measure(false, true)},
                                                {Measure(true, false), Measure(true, true)}};
  return profiles[previousVersion][windows95];
}

enum class Group { Sweep, NewCopy, Replacement, ClosingSteps };

struct KillCase {
  Group group;
  int index;              // position within the group
  bool previousVersion;   // an older program and a newer readme in the target
  bool windows95;         // no replacing rename
};
std::ostream& operator<<(std::ostream& out, const KillCase& c) {
  const char* names[] = {"sweep", "new copy", "replacement", "closing steps"};
  return out << names[static_cast<int>(c.group)] << " " << c.index
             << (c.previousVersion ? ", previous version" : "") << (c.windows95 ? ", Windows 95" : "");
}

constexpr int kSweepPoints = 120;
// A product file far into the manifest, copied where none was.
int CopiedEntry() {
  for (int n = ManifestCount / 2; n <= ManifestCount; ++n)
    if ((InstallManifest[n - 1].flags & ~INST_OPTIONAL) == 0) return n;
  return 0;
}

// The program, which the previous version has in an older form.
int ProgramEntry() {
  for (int n = 1; n <= ManifestCount; ++n)
    if (VolumeKey(FaultInjectionTest::DefaultInstalledPath(InstallManifest[n - 1])) == VolumeKey(kOldProgram)) return n;
  return 0;
}

// The change (1-based, counted from the start of the run) the case kills at;
// 0 when the group has no such point on this manifest.
std::uint64_t KillPoint(const KillCase& c) {
  const InstallProfile& p = Profile(c.previousVersion, c.windows95);
  switch (c.group) {
    case Group::Sweep: {
      const std::uint64_t k = p.total / kSweepPoints;
      return 1 + static_cast<std::uint64_t>(c.index) * k;
    }
    case Group::NewCopy:
    case Group::Replacement: {
      const int n = c.group == Group::NewCopy ? CopiedEntry() : ProgramEntry();
      const std::uint64_t first = p.atEntry[n] + 1;
      const std::uint64_t point = first + static_cast<std::uint64_t>(c.index);
      return point <= p.atEntry[n + 1] ? point : 0;
    }
    case Group::ClosingSteps: {
      const std::uint64_t point = p.total - static_cast<std::uint64_t>(c.index);
      return point > p.atEntry[ManifestCount] ? point : 0;
    }
  }
  return 0;
}

class KillAndReinstall : public FaultInjectionTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillAndReinstall, TheSecondRunEndsWithEverythingInPlaceAndLogged) {
  const KillCase& c = GetParam();
  const std::uint64_t at = KillPoint(c);
  ASSERT_NE(at, 0u) << "the manifest has no such kill point";
  Prepare(*this, c.previousVersion, c.windows95);
  const MachineSnapshot before = Snapshot();

  // The dead run's questions are answered No: it cannot undo anything.
  ui.answers = {false, -1};
  KillAtChange(at);
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed()) << "the run ended before change " << at;
  // Killed after its log was in place: that section lists what it made.
  const bool loggedByDeadRun = !UninstallLog().empty();
  const bool programAside = c.previousVersion && !machine.files.Exists(kOldProgram);
  if (loggedByDeadRun) ExpectLogListsWhatWasCreated(before);
  EXPECT_EQ(StoredInstallDir(), "") << "the dead run went on to store its folder";

  RestartAfterKill();
  ui.answers = {true, 0};
  const std::size_t boxesBefore = ui.Boxes().size();
  EXPECT_EQ(RunInstallOfProduct(), 1);
  EXPECT_EQ(ui.Boxes().size(), boxesBefore) << "the second run met a failure: " << ui.Boxes().back();

  ExpectOnlyIntendedEntriesAdded(before);
  EXPECT_FALSE(GetJournal(nullptr)) << "the journal outlived the second run";
  if (loggedByDeadRun) {
    // The second run was a re-install over a complete one: its section
    // lists the shortcuts it made again, and nothing else.
    const std::string log = UninstallLog();
    const std::size_t second = log.find("<UnInstall Infomation>", 1);
    ASSERT_NE(second, std::string::npos) << "the second run wrote no section";
    const std::string group = programsFolder + "\\Nimbra Pagemint\\";
    std::string expected = "<UnInstall Infomation>\r\n";
    for (const char* link : {"Readme File.lnk", "Pagemint UnInstall.lnk", "Pagemint.lnk"})
      expected += "1 " + group + link + "\r\n";
    EXPECT_EQ(log.substr(second), expected);
  } else if (programAside) {
    // Killed between the two renames of a replacement without the
    // replacing rename: the older program had gone aside, and the journal
    // names it, so the next run put it back and replaced it. It was there
    // before the install, so no section lists it.
    ExpectLogListsWhatWasCreated(before);
  } else {
    ExpectLogListsWhatWasCreated(before);
  }
  EXPECT_EQ(StoredInstallDir(), kTarget);
  std::vector<std::string> wrong;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & (INST_IGNORE | INST_DIRECTORY)) continue;
    std::string installed, original;
    machine.files.GetFile(SourcePath(e), &original);
    // The readme the user edited is newer than the source and stays.
    const bool kept = c.previousVersion && VolumeKey(InstalledPath(e)) == VolumeKey(kOldReadme);
    if (!machine.files.GetFile(InstalledPath(e), &installed)) {
      wrong.push_back("missing: " + InstalledPath(e));
    } else if (installed != (kept ? "readme the user edited" : original)) {
      wrong.push_back("not the source's contents: " + InstalledPath(e));
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " files wrong, the first: " << wrong.front();
}

std::vector<KillCase> Cases() {
  std::vector<KillCase> cases;
  for (int i = 0; i < kSweepPoints; ++i) cases.push_back({Group::Sweep, i, i % 4 == 1, i % 4 == 3});
  // Every change of one entry. A new copy: the temporary copy, its
  // attributes, the journal line, the rename (look-ups change nothing).
  for (int i = 0; i < 4; ++i) cases.push_back({Group::NewCopy, i, false, false});
  // The older program replaced: its read-only bit cleared, the temporary
  // copy, the replacing rename; under Windows 95 that rename fails, the old
  // file is renamed aside, the copy takes its name, the old one is deleted.
  for (int i = 0; i < 3; ++i) cases.push_back({Group::Replacement, i, true, false});
  for (int i = 0; i < 6; ++i) cases.push_back({Group::Replacement, i, true, true});
  // The shortcuts, the log's copy and rename, the journal's removal.
  for (int i = 0; i < 24; ++i) cases.push_back({Group::ClosingSteps, i, false, false});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FullInstall, KillAndReinstall, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A re-install on Windows 95 or 98, killed in its closing steps (before it
// deletes the files it replaced, which reinstall_kill_sweep_test.cpp
// covers): there the
// log is replaced without the replacing rename, the old log set aside as
// "~PMOLD.TMP" while the new one ("~PMCOPY.TMP") takes its name. Whatever
// the change it dies in, the next run starts from a log that holds the
// first install's section whole, and ends with the product logged.
constexpr int kReinstallClosingPoints = 30;

void InstallOnce(FaultInjectionTest& t) {
  t.machine.files.SetReplacingMoveAvailable(false);
  t.ui.answers = {true, 0};
  t.RunInstallOfProduct();
}

std::uint64_t ReinstallChanges() {
  static const std::uint64_t changes = [] {
    ProfileRun run;
    InstallOnce(run);
    const std::uint64_t start = run.machine.files.ChangeCount();
    run.RunInstallOfProduct();
    return run.machine.files.ChangeCount() - start;
  }();
  return changes;
}

class KillDuringReinstall : public FaultInjectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillDuringReinstall, TheFirstInstallsSectionSurvivesTheLogsReplacement) {
  InstallOnce(*this);
  const std::string firstLog = UninstallLog();
  ASSERT_NE(firstLog, "");
  ASSERT_FALSE(GetJournal(nullptr));

  ui.answers = {false, -1};
  // The re-install replaces every product file and deletes the earlier
  // ones it kept as its last changes but one: the points count back from
  // before them.
  std::uint64_t keptFiles = 0;
  for (int i = 0; i < ManifestCount; ++i)
    if (!(InstallManifest[i].flags & (INST_IGNORE | INST_DIRECTORY | INST_SYSTEM | INST_FONT))) ++keptFiles;
  KillAtChange(ReinstallChanges() - 1 - keptFiles - static_cast<std::uint64_t>(GetParam()));
  RunInstallOfProduct();
  ASSERT_TRUE(machine.files.Killed());
  RestartAfterKill();
  ui.answers = {true, 0};
  const std::size_t boxesBefore = ui.Boxes().size();
  EXPECT_EQ(RunInstallOfProduct(), 1);
  EXPECT_EQ(ui.Boxes().size(), boxesBefore) << "the second run met a failure: " << ui.Boxes().back();

  const std::string log = UninstallLog();
  ASSERT_EQ(log.compare(0, firstLog.size(), firstLog), 0)
      << "the first install's section is not whole; the log holds " << log.size() << " bytes";
  // What follows are the re-installs' sections: the shortcuts they made again.
  const std::string group = programsFolder + "\\Nimbra Pagemint\\";
  std::string rest = log.substr(firstLog.size());
  const std::string header = "<UnInstall Infomation>\r\n";
  std::string shortcuts = header;
  for (const char* link : {"Readme File.lnk", "Pagemint UnInstall.lnk", "Pagemint.lnk"})
    shortcuts += "1 " + group + link + "\r\n";
  EXPECT_TRUE(rest == shortcuts || rest == shortcuts + shortcuts) << rest;
  EXPECT_FALSE(GetJournal(nullptr)) << "the journal outlived the second run";
  for (const char* name : {"\\~PMCOPY.TMP", "\\~PMOLD.TMP"})
    EXPECT_FALSE(machine.files.Exists(target + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(ClosingSteps, KillDuringReinstall, ::testing::Range(0, kReinstallClosingPoints),
                         [](const auto& info) { return "Change" + std::to_string(info.param); });

}  // namespace
}  // namespace fault_injection
