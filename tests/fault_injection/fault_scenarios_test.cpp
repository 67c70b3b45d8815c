// Faults during a full install of the product's manifest, each with the
// outcome the install run's rules give it, judged by complete snapshots:
// - a run that returns 0 has undone everything but what it keeps (shared
//   DLLs of INST_NOLOG entries with their registration, fonts), and the
//   undo has neither deleted nor changed anything that was there before;
// - a run that returns 1 has a new "PM.UNI" section listing exactly what it
//   created.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "tests/fault_injection/fault_fixture.h"
#include "tests/support/run_messages.h"

namespace fault_injection {
namespace {

using sim_install::kDllsQuestion;
using sim_install::kFilesQuestion;
using sim_install::kFontsQuestion;
using sim_install::kNoLogWarning;
using platform::sim::CSimMachine;

// Both paths lie under the default target folder, so the checks that use them hold only for a
// fixture whose target is still kTarget.
const std::string kOldProgram = std::string(kTarget) + "\\Pagemint.exe";
const std::string kOldReadme = std::string(kTarget) + "\\Readme.txt";

// Entry numbers (1-based) the faults strike at.
int FirstFont() { return FaultInjectionTest::FirstEntryWith(INST_FONT, INST_FONT); }
// Mask and value are the same bit, so other flags may be set beside it. The entry is looked up
// again on each call rather than kept in a constant, so building the scenario tables does not
// depend on the manifest being initialised first.
int FirstDll() { return FaultInjectionTest::FirstEntryWith(INST_SELFREG, INST_SELFREG); }
// A mask of all bits compares the whole flags word: the entry must carry INST_SYSTEM and nothing
// else, which tells it apart from the self-registering DLLs.
int RuntimeDll() { return FaultInjectionTest::FirstEntryWith(~0, INST_SYSTEM); }
// Rounds down: a manifest of 301 entries gives entry 150, so 149 entries are behind the run when a
// fault strikes here.
int Middle() { return ManifestCount / 2; }
int Last() { return ManifestCount; }
// Entry numbers start at 1 and the array at 0, hence the minus one. The folder is appended without
// a separator, so it must bring its own leading backslash.
std::string MiddleFolder() { return std::string(kTarget) + InstallManifest[Middle() - 1].folder; }
std::string FirstDllPath() { return FaultInjectionTest::DefaultInstalledPath(InstallManifest[FirstDll() - 1]); }
// The class key the third shared DLL registers (see the fixture).
const char kThirdDllClass[] = "CLSID\\{00000003-FA17-4000-8000-000000000000}";

// A previous version of the product in the target: an older program and a
// newer readme, both read-only.
void PutPreviousVersion(FaultInjectionTest& t) {
  // The times decide what the install does with each file: 10 below the source's time makes the
  // program older and open to replacement, 10 above makes the readme newer, so it has to stay. The
  // read-only bit adds an obstacle to replacing the program.
  t.machine.files.PutFile(kOldProgram, "previous program", platform::FILE_ATTR_READONLY, kSourceTime - 10);
  t.machine.files.PutFile(kOldReadme, "readme the user edited", platform::FILE_ATTR_READONLY, kSourceTime + 10);
}

// Undone goes with a result of 0, the other two with 1. They differ in where the record of created
// entries must be found: in "PM.UNI" or still in the journal.
enum class Outcome { Undone, Completed, CompletedWithoutLog };

// The tables fill this by position, so a new field belongs at the end with a default, as
// storesInstallDir has; otherwise every row must change.
struct Scenario {
  const char* rule;
  // Called without a check, like entry and fault, so a scenario with nothing to prepare passes
  // kNothing and not nullptr.
  std::function<void(FaultInjectionTest&)> before;  // the machine before the run
  // 0 is not the same as 1: with 0 the fault is in place before the run begins, with 1 it comes
  // once the worker has started on the first entry.
  std::function<int()> entry;                       // where the fault strikes; 0 for none
  std::function<void(FaultInjectionTest&)> fault;
  std::function<void(FaultInjectionTest&)> fix;     // what the user does when asked; may be empty
  Answers answers;
  Outcome outcome;
  std::vector<std::string> boxes;  // message boxes expected among those shown
  // Looked at only when the outcome is Completed.
  bool storesInstallDir = true;
};
// The test framework prints a parameter through this operator, so a failing case shows its rule
// beside its bare number.
std::ostream& operator<<(std::ostream& out, const Scenario& s) { return out << s.rule; }

const auto kNothing = [](FaultInjectionTest&) {};
const auto kDiskFull = [](FaultInjectionTest& t) { t.machine.files.SetDiskFull('C', true); };
const auto kClearFaults = [](FaultInjectionTest& t) { t.machine.files.ClearFaults(); };
// The second value, 0, ignores every retry dialog, so a run with these answers is undone through a
// question and not through the dialog.
const Answers kNo{false, 0};
const Answers kYes{true, 0};
// Both scenarios with Retry also use kClearFaults as their fix, so the cause is gone before the
// dialog is answered.
const Answers kYesRetry{true, 1};
// Questions would be answered Yes here, so an undo under this policy cannot come from a question;
// it has to come from Quit.
const Answers kQuit{true, -1};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FaultScenario : public FaultInjectionTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(FaultScenario, EndsAsTheRulesSayAndLosesNothing) {
  const Scenario& s = GetParam();
  s.before(*this);
  // Taken after the preparation, so a previous version counts as having been there before, and
  // ahead of the fault, so whatever a fault puts on the machine counts as added.
  const platform::sim::MachineSnapshot before = Snapshot();
  ui.answers = s.answers;
  const int at = s.entry();
  if (at == 0) {
    s.fault(*this);
  } else {
    // The hook runs on the worker thread before the entry's operation: with at = 150, entries 1 to
    // 149 have been dealt with and 150 is the first to meet the fault. The fault then stays until
    // something clears it.
    ui.onEntry = [this, at, &s](int n) {
      if (n == at) s.fault(*this);
    };
  }
  // The test for an empty fix is needed here, because the wrapping lambda is never empty itself
  // and calling an empty std::function throws. The fix runs at every question or retry dialog, so
  // it must bear repeating.
  if (s.fix) ui.onQuestion = [this, &s] { s.fix(*this); };

  const int result = RunInstallOfProduct();
  // Lifted before judging, so that a denied folder or a file in use does not affect the checks
  // below.
  machine.files.ClearFaults();

  ExpectOnlyIntendedEntriesAdded(before);
  const std::vector<std::string> boxes = ui.Boxes();
  for (const std::string& box : s.boxes)
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), box), boxes.end()) << "no box " << box;
  // The result alone does not tell the last two outcomes apart, and a completed run must also
  // never have started an undo, so each case checks more than the return value.
  switch (s.outcome) {
    case Outcome::Undone:
      EXPECT_EQ(result, 0);
      ExpectUndoneTo(before);
      break;
    case Outcome::Completed:
      EXPECT_EQ(result, 1);
      EXPECT_FALSE(Undone());
      ExpectLogListsWhatWasCreated(before);
      EXPECT_FALSE(GetJournal(nullptr)) << "the journal outlived a completed run";
      // A run that could not create the key still completes, but then the stored folder must be
      // empty.
      EXPECT_EQ(StoredInstallDir(), s.storesInstallDir ? kTarget : "");
      break;
    case Outcome::CompletedWithoutLog:
      EXPECT_EQ(result, 1);
      EXPECT_FALSE(Undone());
      EXPECT_EQ(UninstallLog(), "");
      // What the log could not hold stays in the journal.
      ExpectJournalListsWhatWasCreated(before);
      break;
  }
  // Whatever happened, a file of the previous version is never lost, and
  // holds either what it held or, where the install replaces it, the new
  // file whole: the newer readme stays, the older program may be replaced.
  for (const std::string& previous : {kOldReadme, kOldProgram}) {
    // Scenarios without a previous version have no such key in the snapshot and skip the check.
    auto was = before.files.find(VolumeKey(previous));
    if (was == before.files.end()) continue;
    std::string now;
    ASSERT_TRUE(machine.files.GetFile(previous, &now)) << previous;
    // Starts as the old contents, so for the readme only those are accepted. For the program it
    // becomes the source file's contents, and a copy cut off part-way, say after 1000 bytes of a
    // longer file, matches neither and fails.
    std::string replacement = was->second.contents;
    if (previous == kOldProgram) machine.files.GetFile(std::string(kSource) + "\\Pagemint.exe", &replacement);
    EXPECT_TRUE(now == was->second.contents || now == replacement) << previous << " holds \"" << now << "\"";
  }
}

// With no fix the drive stays full through the No and the undo, so the undo has to succeed without
// any free space.
Scenario DiskFullUndone(const char* rule, std::function<int()> entry) {
  return {rule, kNothing, entry, kDiskFull, nullptr, kNo, Outcome::Undone, {kFilesQuestion}};
}

// A drive with a little space left over a previous version: copies and
// journal lines take what fits, then fail part-way.
Scenario LittleSpace(const char* rule, std::function<int()> entry, std::uint64_t bytes, Answers answers,
                     Outcome outcome) {
  // The byte count is captured by value because the lambda runs long after this function has
  // returned.
  return {rule, PutPreviousVersion, entry,
          [bytes](FaultInjectionTest& t) { t.machine.files.SetFreeSpace('C', bytes); }, nullptr, answers,
          outcome, {kFilesQuestion}};
}

// The same fault appears with different answers and fixes: No undoes, Yes with space freed leaves
// a complete log, and Yes on a drive still full leaves the journal instead. Cases are named by
// index because the rules contain spaces and commas, which test names may not; inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    DiskFull, FaultScenario,
    ::testing::Values(
        DiskFullUndone("full from the first entry, No undoes", [] { return 1; }),
        DiskFullUndone("full from the first font, No undoes", FirstFont),
        DiskFullUndone("full from the runtime DLL, No undoes", RuntimeDll),
        DiskFullUndone("full from the first shared DLL, No undoes", FirstDll),
        DiskFullUndone("full from the middle entry, No undoes", Middle),
        DiskFullUndone("full at the last entry, No undoes", Last),
        Scenario{"full from the middle, space freed before Yes: complete and logged", kNothing, Middle, kDiskFull,
                 kClearFaults, kYes, Outcome::Completed, {kFilesQuestion}},
        Scenario{"full from the first DLL, freed before Retry: complete and logged", kNothing, FirstDll,
                 kDiskFull, kClearFaults, kYesRetry, Outcome::Completed, {}},
        Scenario{"full to the end, Yes to all: complete, the missing log is reported", kNothing, Middle,
                 kDiskFull, nullptr, kYes, Outcome::CompletedWithoutLog, {kFilesQuestion, kNoLogWarning}},
        LittleSpace("1000 bytes left from the first entry, previous version, No undoes", [] { return 1; }, 1000,
                    kNo, Outcome::Undone),
        LittleSpace("1000 bytes left from the first entry, previous version, Yes: complete, journaled",
                    [] { return 1; }, 1000, kYes, Outcome::CompletedWithoutLog),
        LittleSpace("65536 bytes left from the middle, previous version, No undoes", Middle, 65536, kNo,
                    Outcome::Undone),
        LittleSpace("65536 bytes left from the middle, previous version, Yes: complete, journaled", Middle,
                    65536, kYes, Outcome::CompletedWithoutLog),
        LittleSpace("17 bytes left from the first DLL, previous version, No undoes", FirstDll, 17, kNo,
                    Outcome::Undone)),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Where a scenario answers No and still expects Completed, that outcome itself shows that no
// question came, since a No would have undone the run.
INSTANTIATE_TEST_SUITE_P(
    AccessDenied, FaultScenario,
    ::testing::Values(
        Scenario{"system folder denied: Quit in the retry dialog undoes", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) { t.machine.files.SetAccessDenied(CSimMachine::kSystemFolder, true); },
                 nullptr, kQuit, Outcome::Undone, {}},
        // The runtime DLL's failure (flags exactly 16) is shown but never
        // questioned, and ignored DLLs raise no question either.
        Scenario{"system folder denied: Ignore every DLL: complete and logged, no question", kNothing,
                 [] { return 0; },
                 [](FaultInjectionTest& t) { t.machine.files.SetAccessDenied(CSimMachine::kSystemFolder, true); },
                 nullptr, kNo, Outcome::Completed, {}},
        Scenario{"fonts folder denied: No to the fonts question undoes", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) { t.machine.files.SetAccessDenied(CSimMachine::kFontsFolder, true); },
                 nullptr, kNo, Outcome::Undone, {kFontsQuestion}},
        Scenario{"fonts folder denied: Yes completes and logs", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) { t.machine.files.SetAccessDenied(CSimMachine::kFontsFolder, true); },
                 nullptr, kYes, Outcome::Completed, {kFontsQuestion}},
        Scenario{"the middle entry's folder denied, lifted before No: undone", kNothing, Middle,
                 [](FaultInjectionTest& t) { t.machine.files.SetAccessDenied(MiddleFolder(), true); }, kClearFaults,
                 kNo, Outcome::Undone, {kFilesQuestion}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The cancel scenario uses the fault hook to set CancelRequested at the middle entry, so the undo
// begins with no failure and no box expected.
INSTANTIATE_TEST_SUITE_P(
    InUseAndReadOnly, FaultScenario,
    ::testing::Values(
        Scenario{"previous program in use: No undoes, the previous files stay", PutPreviousVersion,
                 [] { return 0; }, [](FaultInjectionTest& t) { t.machine.files.SetInUse(kOldProgram, true); },
                 nullptr, kNo, Outcome::Undone, {kFilesQuestion}},
        Scenario{"previous program in use: Yes completes, the log leaves it out", PutPreviousVersion,
                 [] { return 0; }, [](FaultInjectionTest& t) { t.machine.files.SetInUse(kOldProgram, true); },
                 nullptr, kYes, Outcome::Completed, {kFilesQuestion}},
        Scenario{"shared DLL in use, released before Retry: complete", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) {
                   // The older time makes the install try to replace this DLL, and the lock set
                   // next makes that attempt fail until the fix releases it.
                   t.machine.files.PutFile(FirstDllPath(), "older shared DLL", platform::FILE_ATTR_ARCHIVE,
                                           kSourceTime - 10);
                   t.machine.files.SetInUse(FirstDllPath(), true);
                 },
                 kClearFaults, kYesRetry, Outcome::Completed, {}},
        Scenario{"read-only previous version, cancel in the middle: undone, previous files stay",
                 PutPreviousVersion, Middle, [](FaultInjectionTest&) { CancelRequested = true; }, nullptr, kNo,
                 Outcome::Undone, {}},
        Scenario{"read-only previous version: complete, the log leaves both out", PutPreviousVersion,
                 [] { return 0; }, kNothing, nullptr, kNo, Outcome::Completed, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two registry failures of different weight: the InstallDir key is passed over even under a No
// policy, while a DLL's failed registration raises the DLL question, whose answer decides between
// undo and completion.
INSTANTIATE_TEST_SUITE_P(
    RegistryKeys, FaultScenario,
    ::testing::Values(
        Scenario{"InstallDir key cannot be created: complete and logged, nothing stored", kNothing,
                 [] { return 0; },
                 [](FaultInjectionTest& t) {
                   t.machine.registry.FailKeyCreation(platform::REG_ROOT_CURRENT_USER, "Software\\Nimbra",
                                                      platform::REG_ERROR_ACCESS_DENIED);
                 },
                 nullptr, kNo, Outcome::Completed, {}, false},
        Scenario{"a DLL's class key cannot be created: No undoes", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) {
                   t.machine.registry.FailKeyCreation(platform::REG_ROOT_CLASSES, kThirdDllClass,
                                                      platform::REG_ERROR_ACCESS_DENIED);
                 },
                 nullptr, kNo, Outcome::Undone, {kDllsQuestion}},
        Scenario{"a DLL's class key cannot be created: Yes completes and logs", kNothing, [] { return 0; },
                 [](FaultInjectionTest& t) {
                   t.machine.registry.FailKeyCreation(platform::REG_ROOT_CLASSES, kThirdDllClass,
                                                      platform::REG_ERROR_ACCESS_DENIED);
                 },
                 nullptr, kYes, Outcome::Completed, {kDllsQuestion}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace fault_injection
