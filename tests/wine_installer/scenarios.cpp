#include "tests/wine_installer/scenarios.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "tests/wine_installer/check_log.h"
#include "tests/wine_installer/install_checks.h"
#include "tests/wine_installer/installer_process.h"
#include "tests/wine_installer/installer_windows.h"
#include "tests/wine_installer/target_tree.h"
#include "tests/wine_installer/tree_contents.h"
#include "tests/wine_installer/win_handles.h"
#include "tests/wine_installer/wizard_walk.h"

namespace {

const char TESTS_FOLDER[] = "C:\\PM Tests";
const char MARKER_NAME[] = "PagemintMintPkg.marker";

std::string CdFolder(const ScenarioContext& c) { return c.imageRoot + "\\cd"; }
std::string NetFolder(const ScenarioContext& c) { return c.imageRoot + "\\net"; }

// A folder under C:\PM Tests that no earlier run has used.
std::string UnusedFolder(const char* name) {
  CreateDirectoryA(TESTS_FOLDER, nullptr);
  for (int n = 1;; ++n) {
    const std::string candidate = std::string(TESTS_FOLDER) + "\\" + name + "-" + std::to_string(n);
    if (!PathExists(candidate)) return candidate;
  }
}

// The scenario's target: the one asked for, or a new folder of its own.
std::string TargetFor(const ScenarioContext& context, const char* name) {
  return context.target.empty() ? UnusedFolder(name) : context.target;
}

// A folder of the scenario's own, created now.
std::string ScratchFolder(const char* name) {
  const std::string folder = UnusedFolder(name);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

int IndexOfLastSharedDll() {
  int last = -1;
  for (int i = 0; i < ManifestCount; ++i)
    if (InstallManifest[i].flags & INST_SELFREG) last = i;
  return last;
}

std::string SharedDllName(int which) {
  for (int i = 0, seen = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if ((e.flags & INST_SELFREG) && std::strcmp(e.name, "ComUmbracast.dll") != 0 && seen++ == which)
      return e.name;
  }
  return {};
}

// The names of entries from first on that no earlier entry shares: the
// status line showing one of them means the run is past entry first - 1.
std::set<std::string> NamesFrom(int first) {
  std::set<std::string> early, late;
  for (int i = 0; i < first; ++i) early.insert(InstallManifest[i].name);
  for (int i = first; i < ManifestCount; ++i)
    if (!early.count(InstallManifest[i].name)) late.insert(InstallManifest[i].name);
  return late;
}

// The product where the plan puts it: the tree, the stored folder and the
// shortcuts.
void CheckProductInPlace(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders) {
  CheckInstalledTree(log, plan, folders);
  log.Expect(ReadInstallDir() == plan.targetRoot,
             "InstallDir holds " + plan.targetRoot + ", it holds \"" + ReadInstallDir() + "\"");
  CheckShortcuts(log, folders, plan.targetRoot);
}

// PM.UNI holds one section, that of an install into a target that held
// nothing of the product.
void CheckOneFreshSection(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders) {
  std::vector<LogSection> sections;
  if (ReadUninstallLog(log, plan.targetRoot, &sections) &&
      log.Expect(sections.size() == 1,
                 "PM.UNI holds one section, it holds " + std::to_string(sections.size())))
    CheckFreshInstallSection(log, sections[0], plan, folders);
}

// Everything a completed first install must have left behind.
void CheckCompletedInstall(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders) {
  CheckProductInPlace(log, plan, folders);
  CheckSharedDllsRegistered(log, folders);
  CheckOneFreshSection(log, plan, folders);
}

// One install through the pages; returns how it ended.
InstallEnd InstallThroughPages(Walk& walk, Edition edition, InstallChoice choice,
                               const std::string& target, const std::string& offer = "") {
  if (!WalkToTargetPage(walk, edition, choice)) return InstallEnd::Stuck;
  if (!ConfirmTarget(walk, offer.empty() ? target : "", offer)) return InstallEnd::Stuck;
  return FinishInstall(walk);
}

// The run reaches the completion page (why it should is in what) and the
// install has left everything behind.
void ExpectCompletedInstall(Walk& walk, const std::string& what, const InstallPlan& plan,
                            const MachineFolders& folders) {
  walk.log.Expect(FinishInstall(walk) == InstallEnd::Completed, what);
  CheckCompletedInstall(walk.log, plan, folders);
}

// Starts CdSetup from the plan's source and walks it through the pages,
// choosing the plan's kind of install, until Install is pressed for the
// plan's target. False (the failure logged) when it did not start or a page
// did not come.
bool StartCdInstall(Walk& walk, const InstallPlan& plan) {
  const std::string program = plan.sourceRoot + "\\CdSetup.exe";
  if (!walk.log.Expect(walk.process.Start(program), program + " starts")) return false;
  const InstallChoice choice = plan.cdInstall ? InstallChoice::Cd : InstallChoice::Full;
  return WalkToTargetPage(walk, Edition::Cd, choice) && ConfirmTarget(walk, plan.targetRoot, "");
}

// On the target page: types typed into the field and goes on; returns the
// confirm page, null when a page did not come.
HWND TypeTargetAndGoOn(Walk& walk, const std::string& typed) {
  const DWORD pid = walk.process.Id();
  HWND target = WaitForPage(pid, walk.process.Handle(), "Installer - Target Folder");
  if (!walk.log.Expect(target != nullptr, "the target page appears")) return nullptr;
  TypeText(target, 1003, typed.c_str());
  PressButton(target, 1001);
  HWND confirm = WaitForPage(pid, walk.process.Handle(), "Installer - Confirm Details");
  walk.log.Expect(confirm != nullptr, "the confirm page appears");
  return confirm;
}

// The progress page, null when it does not come.
HWND ProgressPage(Walk& walk) {
  HWND progress = WaitForProgressPage(walk.process.Id(), walk.process.Handle());
  walk.log.Expect(progress != nullptr, "the progress page appears");
  return progress;
}

// Starts a CdSetup install into the plan (StartCdInstall) and waits on its
// progress page until the status line names one of names or the install's
// time runs out; then notes that doing comes now. Returns the progress
// page; null (the failure logged) when the install did not get there.
HWND CdInstallReaching(Walk& walk, const InstallPlan& plan, const std::set<std::string>& names,
                       const std::string& doing) {
  if (!StartCdInstall(walk, plan)) return nullptr;
  HWND progress = ProgressPage(walk);
  if (progress == nullptr) return nullptr;
  Deadline deadline(INSTALL_WAIT_MS);
  std::string status;
  while (!deadline.Passed() && !names.count(status = ControlText(progress, STATUS_LINE))) Sleep(5);
  walk.log.Note(doing + " while the status line shows \"" + status + "\"");
  return progress;
}

// The third test DLL in the system folder (copied there from the image when
// it is missing), held open without sharing so that the install cannot
// overwrite it while lock holds it. Returns the DLL's name; lock is not
// valid (and the failure logged) when the DLL cannot be held.
std::string HoldSharedDll(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders,
                          UniqueHandle* lock) {
  const std::string dll = SharedDllName(2);
  const std::string installed = folders.system + "\\" + dll;
  if (!PathExists(installed))
    CopyFileA((plan.sourceRoot + "\\System\\SSR Dlls\\" + dll).c_str(), installed.c_str(), TRUE);
  lock->Reset(CreateFileA(installed.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  log.Expect(lock->Valid(), "the driver holds " + installed + " open without sharing");
  return dll;
}

// How a retry scenario answers the retry dialog; it lets lock go first or
// after its checks, so that Retry can copy the DLL named dll.
using RetryAnswer = void (*)(Walk& walk, HWND retry, const std::string& dll, UniqueHandle& lock);

// A CdSetup install of the CD kind into a target of the scenario's own
// (name) while the driver holds a shared DLL (HoldSharedDll): the retry
// dialog must come, and once answer has answered it the install must
// complete (why is in completes).
int RunRetryScenario(ScenarioContext& context, const char* name, RetryAnswer answer,
                     const char* completes) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  const InstallPlan plan{CdFolder(context), TargetFor(context, name), true};
  UniqueHandle lock;
  const std::string dll = HoldSharedDll(log, plan, folders, &lock);
  if (!lock.Valid()) return log.Failures();

  InstallerProcess process;
  Walk walk{process, log, context.shots};
  if (!StartCdInstall(walk, plan)) return log.Failures();
  HWND retry = WaitForPage(process.Id(), process.Handle(), "Could not copy DLL");
  if (!log.Expect(retry != nullptr, "the retry dialog appears for the held DLL"))
    return log.Failures();
  answer(walk, retry, dll, lock);
  ExpectCompletedInstall(walk, completes, plan, folders);
  return log.Failures();
}

int SimpleInstall(ScenarioContext& context, Edition edition, InstallChoice choice, const char* name) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  const std::string folder = edition == Edition::Net ? NetFolder(context) : CdFolder(context);
  InstallPlan plan{folder, TargetFor(context, name), choice == InstallChoice::Cd};
  log.Note("installing into " + plan.targetRoot);

  InstallerProcess process;
  if (!process.Start(folder + (edition == Edition::Net ? "\\NetSetup.exe" : "\\CdSetup.exe")))
    return 1;
  Walk walk{process, log, context.shots};
  log.Expect(InstallThroughPages(walk, edition, choice, plan.targetRoot) == InstallEnd::Completed,
             "the install completes");
  log.Expect(process.ExitCode() == 0, "the installer's exit code is 0");
  CheckCompletedInstall(log, plan, folders);
  return log.Failures();
}

// Renames a file away for the scope's duration.
class RenamedAway {
 public:
  explicit RenamedAway(std::string path) : m_path(std::move(path)), m_away(m_path + ".pagemint-away") {
    m_moved = MoveFileA(m_path.c_str(), m_away.c_str()) != 0;
  }
  RenamedAway(const RenamedAway&) = delete;
  RenamedAway& operator=(const RenamedAway&) = delete;
  ~RenamedAway() {
    if (m_moved) MoveFileA(m_away.c_str(), m_path.c_str());
  }
  bool Moved() const { return m_moved; }

 private:
  std::string m_path;
  std::string m_away;
  bool m_moved = false;
};

std::string SearchRuntime() {
  char found[MAX_PATH] = "";
  const DWORD length = SearchPathA(nullptr, "MSVCRT40", ".DLL", MAX_PATH, found, nullptr);
  return length > 0 && length < MAX_PATH ? found : "";
}

}  // namespace

int RunFullInstall(ScenarioContext& context) {
  return SimpleInstall(context, Edition::Net, InstallChoice::Full, "full");
}

int RunCdInstall(ScenarioContext& context) {
  return SimpleInstall(context, Edition::Cd, InstallChoice::Cd, "cd");
}

int RunCancelDuringFiles(ScenarioContext& context) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  InstallPlan plan{CdFolder(context), TargetFor(context, "cancel"), false};
  const std::string installDirBefore = ReadInstallDir();
  const bool groupBefore = PathExists(ShortcutGroup(folders));

  // The cancel comes once the status line names a file after the last
  // shared DLL.
  const std::set<std::string> late = NamesFrom(IndexOfLastSharedDll() + 1);

  InstallerProcess process;
  Walk walk{process, log, context.shots};
  HWND progress = CdInstallReaching(walk, plan, late, "pressing \"&Quit Install\"");
  if (progress == nullptr) return log.Failures();
  PressButton(progress, 1001);
  context.shots.Take("quit-install-pressed");

  log.Expect(FinishInstall(walk) == InstallEnd::Ended,
             "the installer ends without the completion page after the cancel");
  log.Expect(process.ExitCode() == 0, "the installer's exit code is 0");
  CheckTargetTreeGone(log, plan);
  log.Expect(IsDirectory(plan.targetRoot), "the target folder the confirm page made stays");
  log.Expect(ReadInstallDir() == installDirBefore, "InstallDir is as before the cancelled install");
  if (!groupBefore)
    log.Expect(!PathExists(ShortcutGroup(folders)), "no shortcut group after the cancel");
  // The shared DLLs are never recorded: they stay, registered.
  CheckSharedDllsRegistered(log, folders);
  return log.Failures();
}

int RunLockedDllRetry(ScenarioContext& context) {
  return RunRetryScenario(
      context, "retry",
      [](Walk& walk, HWND retry, const std::string& dll, UniqueHandle& lock) {
        HWND progress = FindProgressPage(walk.process.Id());
        walk.log.Expect(ControlText(progress, ACTION_LINE) == "Couldn't copy DLL",
                        "the action line says \"Couldn't copy DLL\", it says \"" +
                            ControlText(progress, ACTION_LINE) + "\"");
        walk.log.Expect(ControlText(progress, STATUS_LINE) == dll, "the status line names " + dll);
        walk.shots.Take("retry-dialog");
        lock.Reset();
        PressButton(retry, 1017);
      },
      "the install completes after Retry");
}

int RunReinstall(ScenarioContext& context) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  InstallPlan plan{CdFolder(context), TargetFor(context, "reinstall"), true};
  for (int round = 1; round <= 2; ++round) {
    InstallerProcess process;
    if (!process.Start(CdFolder(context) + "\\CdSetup.exe")) return 1;
    Walk walk{process, log, context.shots};
    // The second run offers the folder the first one stored.
    const InstallEnd end = InstallThroughPages(walk, Edition::Cd, InstallChoice::Cd, plan.targetRoot,
                                               round == 2 ? plan.targetRoot : "");
    log.Expect(end == InstallEnd::Completed, "install " + std::to_string(round) + " completes");
  }
  CheckProductInPlace(log, plan, folders);
  std::vector<LogSection> sections;
  if (ReadUninstallLog(log, plan.targetRoot, &sections) &&
      log.Expect(sections.size() == 2, "PM.UNI holds two sections after the re-install, it holds " +
                                           std::to_string(sections.size()))) {
    CheckFreshInstallSection(log, sections[0], plan, folders);
    CheckRepeatInstallSection(log, sections[1], folders);
  }
  return log.Failures();
}

int RunNetSetupNeedsRuntime(ScenarioContext& context) {
  CheckLog log;
  // Every copy of the runtime library on the search path goes away for now.
  std::vector<std::unique_ptr<RenamedAway>> away;
  for (std::string found; away.size() < 8 && !(found = SearchRuntime()).empty();) {
    log.Note("moving " + found + " away");
    away.push_back(std::make_unique<RenamedAway>(found));
    if (!log.Expect(away.back()->Moved(), "can move " + found + " away")) return log.Failures();
  }

  {
    InstallerProcess process;
    if (!process.Start(NetFolder(context) + "\\NetSetup.exe")) return 1;
    MessageBoxSeen box = WaitForMessageBox(process.Id(), process.Handle(), "Warning");
    const char expected[] =
        "The installer has detected that this computer does not have MSVCRT40.DLL on your "
        "system. Nimbra Pagemint requires this file to be able to run.";
    log.Expect(box.text.compare(0, std::strlen(expected), expected) == 0,
               "NetSetup refuses with the missing-library text, it shows \"" + box.text + "\"");
    log.Expect(FindPage(process.Id(), "Installer - Welcome") == nullptr, "no page before the refusal");
    context.shots.Take("netsetup-missing-runtime");
    if (box.window != nullptr) PressButton(box.window, IDOK);
    log.Expect(process.WaitForEnd(PAGE_WAIT_MS), "NetSetup ends after the refusal");
    log.Expect(FindPage(process.Id(), "Installer - Welcome") == nullptr, "no page after the refusal");
  }

  // The CD edition has no such check; the download edition is content with
  // the library beside it.
  const std::string beside = ScratchFolder("net-beside");
  log.Expect(CopyFileA((NetFolder(context) + "\\NetSetup.exe").c_str(),
                       (beside + "\\NetSetup.exe").c_str(), FALSE) &&
                 CopyFileA((NetFolder(context) + "\\System\\MSVCRT40.DLL").c_str(),
                           (beside + "\\MSVCRT40.DLL").c_str(), FALSE),
             "NetSetup and MSVCRT40.DLL copied into " + beside);
  const struct {
    std::string exe;
    const char* what;
  } starts[] = {{CdFolder(context) + "\\CdSetup.exe", "CdSetup without MSVCRT40.DLL"},
                {beside + "\\NetSetup.exe", "NetSetup with MSVCRT40.DLL beside it"}};
  for (const auto& start : starts) {
    InstallerProcess process;
    if (!process.Start(start.exe)) return log.Failures() + 1;
    HWND welcome = WaitForPage(process.Id(), process.Handle(), "Installer - Welcome");
    log.Expect(welcome != nullptr, std::string(start.what) + " shows its welcome page");
    if (welcome == nullptr) continue;
    context.shots.Take(std::string(start.what).substr(0, 7) + "-starts");
    PressCloseBox(welcome);
    log.Expect(process.WaitForEnd(PAGE_WAIT_MS), std::string(start.what) + " ends by its close box");
  }
  return log.Failures();
}

int RunUnpackProgram(ScenarioContext& context) {
  CheckLog log;
  // Without "LongFilename.txt" beside it the CD edition takes the drive for
  // one without long file names.
  const std::string folder = ScratchFolder("short-names");
  for (const char* file : {"CdSetup.exe", "MintPkg.exe"})
    log.Expect(CopyFileA((CdFolder(context) + "\\" + file).c_str(), (folder + "\\" + file).c_str(), FALSE),
               std::string("copied ") + file);
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  const std::string marker = std::string(temp) + MARKER_NAME;
  DeleteFileA(marker.c_str());

  InstallerProcess process;
  if (!process.Start(folder + "\\CdSetup.exe")) return 1;
  HWND welcome = WaitForPage(process.Id(), process.Handle(), "Installer - Welcome");
  if (!log.Expect(welcome != nullptr, "the welcome page appears")) return log.Failures();
  PressButton(welcome, 1001);
  HWND noLongNames = WaitForPage(process.Id(), process.Handle(), "Installer - No Long Filename Support");
  if (!log.Expect(noLongNames != nullptr, "the no-long-file-names page appears")) return log.Failures();
  context.shots.Take("no-long-filenames");
  PressButton(noLongNames, 1026);
  log.Expect(process.WaitForEnd(PAGE_WAIT_MS), "the installer ends after Unpack");
  Deadline deadline(PAGE_WAIT_MS);
  while (!PathExists(marker) && !deadline.Passed()) Sleep(100);
  log.Expect(PathExists(marker), "MintPkg.exe ran and left " + marker);
  return log.Failures();
}

int RunDoubleInstallClick(ScenarioContext& context) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  // An existing folder, so that no question comes between the two clicks.
  InstallPlan plan{CdFolder(context), ScratchFolder("double-click"), true};
  InstallerProcess process;
  if (!process.Start(CdFolder(context) + "\\CdSetup.exe")) return 1;
  Walk walk{process, log, context.shots};
  if (!WalkToTargetPage(walk, Edition::Cd, InstallChoice::Cd)) return log.Failures() + 1;
  HWND confirm = TypeTargetAndGoOn(walk, plan.targetRoot);
  if (confirm == nullptr) return log.Failures();
  Deadline shown(PAGE_WAIT_MS);
  while (ControlText(confirm, 1009) != plan.targetRoot && !shown.Passed()) Sleep(50);

  // The second click is queued while the first one hides the page and
  // starts the install.
  PressButton(confirm, 1007);
  PressButton(confirm, 1007);
  // One install: the uninstall log holds one section.
  ExpectCompletedInstall(walk, "the install completes after two quick clicks on Install", plan, folders);
  return log.Failures();
}

int RunRetryEnterKey(ScenarioContext& context) {
  return RunRetryScenario(
      context, "retry-enter",
      [](Walk& walk, HWND retry, const std::string&, UniqueHandle& lock) {
        lock.Reset();
        walk.log.Expect(DefaultButtonOf(retry) == 1017,
                        "the retry dialog's default button is Retry (1017), it is " +
                            std::to_string(DefaultButtonOf(retry)));
        walk.shots.Take("retry-dialog-before-enter");
        walk.log.Expect(PressEnterKey(retry), "the Enter key is pressed in the retry dialog");
      },
      "Enter in the retry dialog means Retry: the install completes");
}

int RunQuitInstallEnterKey(ScenarioContext& context) {
  CheckLog log;
  InstallPlan plan{CdFolder(context), TargetFor(context, "quit-enter"), false};
  const std::string installDirBefore = ReadInstallDir();
  InstallerProcess process;
  Walk walk{process, log, context.shots};
  if (!StartCdInstall(walk, plan)) return log.Failures();
  HWND progress = ProgressPage(walk);
  if (progress == nullptr) return log.Failures();
  log.Expect(DefaultButtonOf(progress) == 1001,
             "the progress page's default button is Quit Install (1001), it is " +
                 std::to_string(DefaultButtonOf(progress)));
  log.Expect(PressEnterKey(progress), "the Enter key is pressed on the progress page");
  log.Expect(FinishInstall(walk) == InstallEnd::Ended,
             "Enter presses Quit Install: the installer ends without the completion page");
  log.Expect(process.ExitCode() == 0, "the installer's exit code is 0");
  CheckTargetTreeGone(log, plan);
  log.Expect(ReadInstallDir() == installDirBefore, "InstallDir is as before the quit install");
  return log.Failures();
}

namespace {

// Through the pages of NetSetup with typed in the target field: the confirm
// page must show shown, the create question must come exactly when asked,
// and the install must complete.
void InstallTypedTarget(CheckLog& log, ScenarioContext& context, const std::string& typed,
                        const std::string& shown, bool asked) {
  InstallerProcess process;
  if (!log.Expect(process.Start(NetFolder(context) + "\\NetSetup.exe"), "NetSetup starts")) return;
  Walk walk{process, log, context.shots};
  if (!WalkToTargetPage(walk, Edition::Net, InstallChoice::Full)) return;
  HWND confirm = TypeTargetAndGoOn(walk, typed);
  if (confirm == nullptr) return;
  Deadline active(PAGE_WAIT_MS);
  while (ControlText(confirm, 1009) == "(TargetDir)" && !active.Passed()) Sleep(50);
  log.Expect(ControlText(confirm, 1009) == shown, "for \"" + typed + "\" the confirm page shows " +
                                                      shown + ", it shows \"" +
                                                      ControlText(confirm, 1009) + "\"");
  PressButton(confirm, 1007);
  MessageBoxSeen box = WaitForMessageBox(process.Id(), process.Handle(), "Warning", 3000);
  log.Expect((box.window != nullptr) == asked,
             std::string(asked ? "the create question comes" : "no create question comes") +
                 " for \"" + typed + "\"" + (box.window ? ", it asks \"" + box.text + "\"" : ""));
  if (box.window != nullptr) PressButton(box.window, IDYES);
  log.Expect(FinishInstall(walk) == InstallEnd::Completed, "the install into \"" + typed + "\" completes");
}

}  // namespace

// Windows drops the blanks and dots that end a name and the separators that
// end a path: the installer must check, create, install into and store the
// folder so named, not the text as typed.
int RunTargetNameTrimmed(ScenarioContext& context) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  const std::string parent = ScratchFolder("trimmed");
  InstallPlan plan{NetFolder(context), parent + "\\sp ace\\in. ner", false};
  log.Note("installing into " + plan.targetRoot);
  InstallTypedTarget(log, context, parent + "\\sp ace  \\in. ner.. \\", plan.targetRoot, true);
  log.Expect(IsDirectory(plan.targetRoot), plan.targetRoot + " is a folder");
  CheckCompletedInstall(log, plan, folders);
  // Again into the folder that is now there, typed with a trailing separator.
  InstallTypedTarget(log, context, plan.targetRoot + "\\", plan.targetRoot, false);
  log.Expect(ReadInstallDir() == plan.targetRoot,
             "InstallDir holds " + plan.targetRoot + ", it holds \"" + ReadInstallDir() + "\"");
  return log.Failures();
}

// ---- Kills and a small drive ----

namespace {

// Answers every "Warning" box of the run (Yes or No to the questions, OK to
// the log warning) until the completion page comes or the program ends;
// returns the texts of the boxes.
std::vector<std::string> AnswerWarnings(InstallerProcess& process, bool yes) {
  std::vector<std::string> texts;
  Deadline deadline(INSTALL_WAIT_MS);
  while (!deadline.Passed()) {
    if (FindPage(process.Id(), "Installer - Install complete")) break;
    if (WaitForExit(process.Handle(), 0)) break;
    MessageBoxSeen box = FindMessageBox(process.Id(), "Warning");
    if (box.window) {
      texts.push_back(box.text);
      const bool question = box.text.find("continue with install?") != std::string::npos;
      PressButton(box.window, question ? (yes ? IDYES : IDNO) : IDOK);
      // The box goes before the next one comes.
      Deadline gone(PAGE_WAIT_MS);
      while (!gone.Passed() && IsWindow(box.window)) Sleep(20);
      continue;
    }
    Sleep(50);
  }
  return texts;
}

const char JOURNAL_KEY[] = "PM.JNL";
const char COPY_KEY[] = "~PMCOPY.TMP";
const char ASIDE_KEY[] = "~PMOLD.TMP";

}  // namespace

int RunKillAndReinstall(ScenarioContext& context) {
  CheckLog log;
  const MachineFolders folders = ReadMachineFolders();
  InstallPlan plan{CdFolder(context), TargetFor(context, "kill"), false};
  const TreeSnapshot product = ProductTree(plan);
  const std::set<std::string> late = NamesFrom(ManifestCount / 2);

  {
    InstallerProcess process;
    Walk walk{process, log, context.shots};
    if (CdInstallReaching(walk, plan, late, "killing the installer") == nullptr) return log.Failures();
    log.Expect(TerminateProcess(process.Handle(), 1) != FALSE, "the installer can be killed");
    WaitForExit(process.Handle(), PAGE_WAIT_MS);
  }
  const TreeSnapshot afterKill = SnapshotTree(plan.targetRoot);
  log.Note("after the kill: " + std::to_string(afterKill.size()) + " entries in the target");
  CheckNothingCut(log, afterKill, product, {JOURNAL_KEY, COPY_KEY}, "after the kill");
  log.Expect(afterKill.count(JOURNAL_KEY) == 1, "the killed run left its journal");
  log.Expect(ReadInstallDir().empty(), "the killed run stored no folder");

  {
    InstallerProcess process;
    if (!process.Start(CdFolder(context) + "\\CdSetup.exe")) return log.Failures() + 1;
    Walk walk{process, log, context.shots};
    log.Expect(InstallThroughPages(walk, Edition::Cd, InstallChoice::Full, plan.targetRoot) ==
                   InstallEnd::Completed,
               "the second install completes");
  }
  // The whole product, nothing else but the log: no temporary copy, no journal.
  TreeSnapshot expected = product;
  expected["PM.UNI"] = SizeOf(plan.targetRoot + "\\PM.UNI");
  const TreeSnapshot after = SnapshotTree(plan.targetRoot);
  CheckNothingCut(log, after, expected, {}, "after the second install");
  log.Expect(after.size() == expected.size(), "the target holds " + std::to_string(after.size()) +
                                                  " entries, the product and its log " +
                                                  std::to_string(expected.size()));
  for (const std::string& folder : {folders.system, folders.fonts})
    for (const char* name : {COPY_KEY, ASIDE_KEY})
      log.Expect(!PathExists(folder + "\\" + name), "no " + std::string(name) + " in " + folder);
  CheckProductInPlace(log, plan, folders);
  // One section that lists everything, the files the killed run copied too.
  CheckOneFreshSection(log, plan, folders);
  return log.Failures();
}

// The target is a drive too small for the product (the wrapper script maps
// a small folder as one). With an older program and a newer readme of an
// earlier version there: "No" to the files question leaves the drive as it
// was, but for the program, which is the old one or the new one, whole;
// "Yes" leaves only whole files, and a log or journal that lists them.
int RunSmallDrive(ScenarioContext& context) {
  CheckLog log;
  if (!log.Expect(!context.target.empty(), "the scenario is given the small drive's target"))
    return log.Failures();
  InstallPlan plan{CdFolder(context), context.target, false};
  const TreeSnapshot product = ProductTree(plan);
  CreateDirectoryA(plan.targetRoot.c_str(), nullptr);
  const std::string program = plan.targetRoot + "\\Pagemint.exe";
  const std::string readme = plan.targetRoot + "\\Readme.txt";
  auto put = [&](const std::string& path, const std::string& text, int yearsFromNow) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart += static_cast<LONGLONG>(yearsFromNow) * 365LL * 24 * 3600 * 10000000LL;
    FILETIME stamp{t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &stamp);
    CloseHandle(file);
  };
  put(program, "previous program", -20);
  put(readme, "readme the user edited", 1);
  const TreeSnapshot before = SnapshotTree(plan.targetRoot);
  const long long newProgram = SizeOf(plan.sourceRoot + "\\Pagemint.exe");

  for (int round = 1; round <= 2; ++round) {
    const bool yes = round == 2;
    InstallerProcess process;
    Walk walk{process, log, context.shots};
    if (!StartCdInstall(walk, plan)) return log.Failures();
    const std::vector<std::string> boxes = AnswerWarnings(process, yes);
    log.Expect(!boxes.empty() && boxes[0].find("One or more files failed") != std::string::npos,
               "round " + std::to_string(round) + ": the files question comes");
    const InstallEnd end = FinishInstall(walk);
    log.Expect(end == (yes ? InstallEnd::Completed : InstallEnd::Ended),
               yes ? "\"Yes\" completes the install" : "\"No\" ends the installer");

    const TreeSnapshot tree = SnapshotTree(plan.targetRoot);
    log.Expect(SizeOf(readme) == static_cast<long long>(std::strlen("readme the user edited")),
               "round " + std::to_string(round) + ": the newer readme is as it was");
    const long long programSize = SizeOf(program);
    log.Expect(programSize == static_cast<long long>(std::strlen("previous program")) ||
                   programSize == newProgram,
               "round " + std::to_string(round) + ": the program is the old or the new one, whole (" +
                   std::to_string(programSize) + " bytes)");
    if (!yes) {
      // As before, the program aside.
      TreeSnapshot expected = before;
      expected.erase("PAGEMINT.EXE");
      TreeSnapshot now = tree;
      now.erase("PAGEMINT.EXE");
      log.Expect(now == expected, "\"No\": the drive holds " + std::to_string(tree.size()) +
                                      " entries, as before " + std::to_string(before.size()));
      continue;
    }
    // The earlier version's two files were judged above.
    TreeSnapshot others = product;
    others.erase("PAGEMINT.EXE");
    others.erase("README.TXT");
    CheckNothingCut(log, tree, others, {"PM.UNI", JOURNAL_KEY, "PAGEMINT.EXE", "README.TXT"},
                    "after \"Yes\"");
    // What the run made is listed: in the log, or in the journal when the
    // log did not fit.
    std::vector<LogSection> sections;
    std::set<std::string> listed;
    const bool logged = PathExists(plan.targetRoot + "\\PM.UNI");
    log.Expect(logged != PathExists(plan.targetRoot + "\\" + JOURNAL_KEY),
               "either the log or the journal lists the install");
    if (logged) {
      if (ReadUninstallLog(log, plan.targetRoot, &sections) &&
          log.Expect(sections.size() == 1, "PM.UNI holds one section"))
        for (const LogLine& line : sections[0]) listed.insert(Upper(line.path));
    } else {
      HANDLE file = CreateFileA((plan.targetRoot + "\\" + JOURNAL_KEY).c_str(), GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      std::string text;
      char chunk[4096];
      DWORD read = 0;
      while (file != INVALID_HANDLE_VALUE && ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read)
        text.append(chunk, read);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
      for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        if (line.size() > 2) listed.insert(Upper(line.substr(2)));
      }
    }
    int unlisted = 0;
    for (const auto& [key, size] : tree) {
      if (before.count(key) || key == "PM.UNI" || key == JOURNAL_KEY) continue;
      if (!listed.count(Upper(plan.targetRoot) + "\\" + key) && ++unlisted <= 5)
        log.Expect(false, "made but not listed: " + key);
    }
    log.Expect(unlisted == 0, std::to_string(unlisted) + " entries made but not listed");
    log.Note(std::to_string(tree.size()) + " entries on the small drive after \"Yes\", " +
             (logged ? "logged" : "journaled"));
  }
  return log.Failures();
}

// An install from a copy of the CD; the copy's product files then made
// newer, with other contents; a re-install cancelled in the middle of its
// files, once it has replaced the first half of them: the target must be
// the first install's again, entry for entry (attributes, last-write time,
// size and bytes), and "InstallDir" as the first install left it.
int RunReinstallCancel(ScenarioContext& context) {
  CheckLog log;
  const std::string source = ScratchFolder("source");
  if (!log.Expect(CopyTree(CdFolder(context), source), "the CD image is copied to " + source))
    return log.Failures();
  const InstallPlan plan{source, TargetFor(context, "reinstall-cancel"), true};
  {
    InstallerProcess process;
    if (!log.Expect(process.Start(source + "\\CdSetup.exe"), "the first install starts")) return log.Failures();
    Walk walk{process, log, context.shots};
    log.Expect(InstallThroughPages(walk, Edition::Cd, InstallChoice::Cd, plan.targetRoot) ==
                   InstallEnd::Completed,
               "the first install completes");
  }
  const TreeContents first = ReadTreeContents(plan.targetRoot);
  const std::string installDir = ReadInstallDir();

  int newer = 0;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & (INST_IGNORE | INST_DIRECTORY | INST_SYSTEM | INST_FONT | INST_OPTIONAL)) continue;
    if (MakeNewerWithOtherContents(source + e.folder + "\\" + e.name)) ++newer;
  }
  log.Note(std::to_string(newer) + " product files of the source made newer with other contents");
  log.Expect(newer > 0, "the source has newer product files");

  {
    InstallerProcess process;
    Walk walk{process, log, context.shots};
    HWND progress = CdInstallReaching(walk, plan, NamesFrom(ManifestCount / 2), "pressing \"&Quit Install\"");
    if (progress == nullptr) return log.Failures();
    // The files it has replaced so far are kept aside until its end.
    int kept = 0;
    for (const auto& [path, size] : SnapshotTree(plan.targetRoot))
      if (path.find("~PMK") != std::string::npos) ++kept;
    log.Note(std::to_string(kept) + " replaced files kept aside when the cancel comes");
    log.Expect(kept > 0, "the re-install had replaced files before the cancel");
    PressButton(progress, 1001);
    context.shots.Take("reinstall-quit-pressed");
    log.Expect(FinishInstall(walk) == InstallEnd::Ended,
               "the re-install ends without the completion page after the cancel");
  }
  const TreeContents after = ReadTreeContents(plan.targetRoot);
  const std::string differences = DescribeTreeDifferences(first, after, 10);
  log.Note(std::to_string(after.size()) + " entries in the target compared with the first install's " +
           std::to_string(first.size()));
  log.Expect(differences.empty(), "the target is the first install's, entry for entry:\n" + differences);
  log.Expect(ReadInstallDir() == installDir, "InstallDir is as the first install left it");
  return log.Failures();
}

