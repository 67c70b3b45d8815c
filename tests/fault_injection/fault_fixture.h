// A simulated Windows 98 machine holding the product's installation source,
// on which a test runs the full install of the product's manifest as the
// progress page's worker does, injects a fault at a chosen entry, and judges
// the outcome by complete snapshots of the machine:
// - before the run, at the moment the undo starts, and after the run;
// - an undo must leave everything as it was before, except what the install
//   keeps on purpose (the shared DLLs of INST_NOLOG entries with their
//   registration, and the fonts), and must not delete or change anything
//   that existed before the install;
// - a completed install's "PM.UNI" must list exactly what the install
//   created, each path once and with the kind that fits it.
// The user interface answers the questions, the retry dialog and the
// message boxes by a policy the test sets, so that a scenario does not have
// to know in advance how many of them appear.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_ui.h"
#include "tests/support/sim_install.h"
#include "tests/support/volume_key.h"

namespace fault_injection {

using sim_install::kSource;
using sim_install::kSourceTime;
using sim_install::kTarget;
using sim_install::VolumeKey;

// What the user does when the run asks.
struct Answers {
  bool continueAfterFailures = true;  // the three questions: Yes (true) or No
  int retryDialog = 0;                // 1 Retry, 0 Ignore, -1 Quit
};

// The user interface of the run: the progress page as the simulation shows
// it, with questions and the retry dialog answered by policy and a hook
// called whenever the worker starts on a manifest entry.
class PolicyUi : public platform::sim::CSimUi {
 public:
  bool SetText(platform::Window window, const char* text) override;
  int RunModal(int templateId, platform::Window owner, platform::PageProcedure procedure) override;
  platform::MessageBoxAnswer ShowMessageBox(platform::Window owner, const char* text, const char* title,
                                            platform::MessageBoxButtons buttons) override;

  Answers answers;
  // Called on the worker thread when it starts on entry n (1-based), before
  // the entry's operation.
  std::function<void(int n)> onEntry;
  // Called on the worker thread when a question or the retry dialog comes,
  // before it is answered (the user may fix something first).
  std::function<void()> onQuestion;
  // Called on the worker thread when the undo starts.
  std::function<void()> onUndo;

  std::vector<std::string> Boxes();
  int RetryDialogs();
  // A new run follows: entries count from the first again.
  void NewRun();

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_boxes;  // "title: text"
  int m_retryDialogs = 0;
  int m_lastEntry = 0;
};

class FaultInjectionTest : public ::testing::Test {
 public:
  FaultInjectionTest();
  ~FaultInjectionTest() override;

  // Runs the install of the product's manifest; returns the page's result.
  int RunInstallOfProduct();

  // Snapshots, and the snapshot taken when the undo started (empty when
  // there was no undo).
  platform::sim::MachineSnapshot Snapshot() const { return machine.Snapshot(); }
  const platform::sim::MachineSnapshot& AtUndo() const { return m_atUndo; }
  bool Undone() const { return m_undone; }

  // The judgements; each adds test failures that name what differs.
  // After a run that returned 0: the machine equals before except for what
  // the install keeps, and nothing that existed before was removed or
  // changed by the undo.
  void ExpectUndoneTo(const platform::sim::MachineSnapshot& before);
  // After a run that returned 1: "PM.UNI" holds one more section than
  // before, and its lines are exactly the entries created since before
  // (except what is never recorded: kept DLLs, fonts, the log itself).
  // alsoListed: keys that may be listed though they were there before.
  void ExpectLogListsWhatWasCreated(const platform::sim::MachineSnapshot& before, int sectionsBefore = 0,
                                    const std::set<std::string>& alsoListed = {});

  // After any run: every entry the run added to the machine is one the
  // install is meant to make where the current roots say (an entry's path,
  // the folders above it within the target, the start-menu group and its
  // three shortcuts, "PM.UNI"): nothing lands outside, nothing under a cut
  // name.
  void ExpectOnlyIntendedEntriesAdded(const platform::sim::MachineSnapshot& before);

  // Puts the installation source under root instead and makes it the
  // installer's folder.
  void UseSourceRoot(const std::string& root);
  // Makes root the target folder (created, as the confirm page does).
  void UseTargetRoot(const std::string& root);
  // Points the user's Shell Folders value (Fonts, Programs) at folder,
  // which is created.
  void UseShellFolder(const std::string& valueName, const std::string& folder);

  // Manifest positions (1-based entry numbers) of interest.
  static int FirstEntryWith(int flagsMask, int flagsValue);
  // The manifest entry's path on the machine, for the current roots.
  std::string InstalledPath(const ManifestEntry& e) const;
  // The file the manifest entry is copied from.
  std::string SourcePath(const ManifestEntry& e) const;
  // Default-root forms, for tables built before a fixture exists.
  static std::string DefaultInstalledPath(const ManifestEntry& e);

  std::string target = kTarget;
  std::string source = kSource;
  std::string fontsFolder = platform::sim::CSimMachine::kFontsFolder;
  std::string programsFolder = platform::sim::CSimMachine::kUserProgramsFolder;

  std::string UninstallLog() const;
  // The journal "PM.JNL" of the target folder; false when there is none.
  bool GetJournal(std::string* contents) const;
  // After a completed run whose log could not be written: the journal it
  // left lists everything the run created (lines naming what is not there,
  // creations that failed, are allowed), and nothing that was there before.
  void ExpectJournalListsWhatWasCreated(const platform::sim::MachineSnapshot& before);

  // The installer's process dies in its n-th change of the file system from
  // now on; the registry stops with it.
  void KillAtChange(std::uint64_t n);
  // A new process on the same machine, as when the user starts the
  // installer again: the volumes and registry work again, the process-wide
  // state starts afresh.
  void RestartAfterKill();
  std::string StoredInstallDir() { return sim_install::StoredInstallDir(machine); }

  platform::sim::CSimMachine machine;
  PolicyUi ui;

 private:
  void PutSource();
  bool IsKeptFile(const std::string& key) const;

  platform::sim::MachineSnapshot m_atUndo;
  bool m_undone = false;
};

}  // namespace fault_injection
