#include "installer/engine/install_run.h"

#include "installer/engine/action_list.h"
#include "installer/engine/bounded_path.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/create_directory_path.h"
#include "installer/engine/install_font_file.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/kept_files.h"
#include "installer/engine/shared_dll.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/shell_folders.h"
#include "installer/engine/shortcuts.h"
#include "installer/engine/temporary_copy.h"
#include "installer/engine/undo_actions.h"
#include "installer/engine/uninstall_log.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

const char SHORTCUT_GROUP[] = "\\Nimbra Pagemint";

const char FILES_FAILED_TEXT[] =
    "One or more files failed to be copied,\n"
    "The program may not run without these files,\n"
    "do you want to continue with install?";
const char DLLS_FAILED_TEXT[] =
    "One or more DLL's failed to be installed properly.\n"
    "The program will probably not be able to function without these files, \n"
    "do you want to continue with install?";
const char FONTS_FAILED_TEXT[] =
    "One or more fonts failed to be installed properly.\n"
    "The program will probably still be able to function,\n"
    "do you want to continue with install?";
const char LOG_FAILED_TEXT[] =
    "Couldn't create uninstall file, you will have to uninstall program by hand.";

// Everything one run owns.
struct Run {
  explicit Run(CInstallReporter& reporter) : report(reporter) {}
  CInstallReporter& report;
  const char* sourceRoot = nullptr;
  const char* targetRoot = nullptr;
  char systemFolder[PATH_BUFFER_SIZE] = "";
  char fontsFolder[PATH_BUFFER_SIZE] = "";
  // The oldest entry of the action list lives as long as the run.
  ActionEntry end{ACTION_END, nullptr, nullptr};
  ActionList actions = &end;
  bool filesFailed = false;
  bool dllsFailed = false;
  bool fontsFailed = false;
};

// How the file phase ended.
enum class PhaseEnd { Completed, Stopped };

bool Has(int flags, int bit) { return (flags & bit) != 0; }

// Frees what the list still holds (after a failed uninstall log), leaving
// only the run's own end entry.
void DropRemainingActions(ActionList* list) {
  while (*list != nullptr && (*list)->kind != ACTION_END) *list = PopAction(*list);
}

// A cancel and the retry question's Quit also blank the status line; a
// declined question after the file phase leaves it as it is.
int Undo(Run& run, bool blankStatus) {
  run.report.ShowAction("Undoing changes");
  if (blankStatus) run.report.ShowStatus(" ");
  // The earlier version's files come back first; one that cannot stays
  // named in the journal for the next run to put back.
  const int allBack = PutBackKeptFiles();
  if (UndoActions(&run.actions) == 0) run.report.ShowAction("Couldn't undo changes");
  DropRemainingActions(&run.actions);
  EndInstallJournal(allBack);
  return 0;
}

// Temporary copies that an interrupted run left in the folders the manifest
// copies into are removed before anything is copied.
void RemoveLeftoverCopies(const Run& run, const ManifestEntry* manifest, int count) {
  RemoveLeftoverTemporaries(run.systemFolder);
  RemoveLeftoverTemporaries(run.fontsFolder);
  RemoveLeftoverTemporaries(run.targetRoot);
  char previous[PATH_BUFFER_SIZE] = "";
  for (int i = 0; i < count; ++i) {
    const ManifestEntry& e = manifest[i];
    if (Has(e.flags, INST_IGNORE | INST_DIRECTORY | INST_SYSTEM | INST_FONT)) continue;
    char folder[PATH_BUFFER_SIZE];
    if (!ComposePath(folder, PATH_BUFFER_SIZE, run.targetRoot, e.folder)) continue;
    // The manifest lists a folder's files together.
    if (ComparePathNames(folder, previous) == 0) continue;
    RemoveLeftoverTemporaries(folder);
    ComposePath(previous, PATH_BUFFER_SIZE, folder);
  }
}

bool FindSystemFolders(Run& run) {
  run.report.ShowAction("Searching for system directory");
  const std::uint32_t length =
      platform::Current().system->GetSystemDirectory(run.systemFolder, PATH_BUFFER_SIZE);
  // A length of the buffer size or more is the size the path would need;
  // 0 means the folder could not be read at all, which leaves no usable path.
  if (length == 0 || length >= static_cast<std::uint32_t>(PATH_BUFFER_SIZE)) {
    run.report.ShowFatalError(102);
    return false;
  }
  run.report.ShowStatus(run.systemFolder);

  run.report.ShowAction("Searching for font directory");
  if (GetFontFolder(run.fontsFolder) == 0) {
    run.report.ShowFatalError(103);
    return false;
  }
  run.report.ShowStatus(run.fontsFolder);
  return true;
}

// The shared-DLL step with its retry loop. Returns false when the user quit.
bool InstallDllEntry(Run& run, const ManifestEntry& e, const char* sourceFolder,
                     const char* destination, bool pathsFit, ActionList* list) {
  run.report.ShowAction("Adding DLL to current system");
  int result = 0;
  int answer = RETRY_RETRY;
  do {
    // A source path too long for the buffers is a copy that cannot succeed.
    result = pathsFit ? InstallSharedDll(e.name, sourceFolder, destination, list) : 0;
    if (result == 0) {
      run.report.ShowAction("Couldn't copy DLL");
      answer = run.report.AskRetry();
    }
  } while (result == 0 && answer == RETRY_RETRY);

  if (result == 0 && answer == RETRY_QUIT) return false;
  if (result == -1) {
    run.report.ShowAction("Couldn't add DLL to current system");
    run.dllsFailed = true;
  }
  // A final 0 after Ignore leaves the DLL out without a question.
  return true;
}

// One manifest entry that is not skipped. Returns false when the user quit.
bool HandleEntry(Run& run, const ManifestEntry& e) {
  run.report.ShowStatus(e.name);
  // The action line is blanked for the entry and at once given the entry's
  // action below, with nothing done in between: the blank itself is never
  // sent, so that a run of files shows "Copying File" without a flicker and
  // without a message per file.
  bool entryFailed = false;
  ActionList* list = Has(e.flags, INST_NOLOG) ? nullptr : &run.actions;
  const bool cdInstall = InstallType == INSTALL_CD;

  char destination[PATH_BUFFER_SIZE] = "";
  int destinationFits = 1;
  if (Has(e.flags, INST_SYSTEM)) {
    run.report.ShowAction("Copying file to system directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.systemFolder);
  } else if (Has(e.flags, INST_FONT)) {
    run.report.ShowAction("Copying font to font directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.fontsFolder);
  } else if (Has(e.flags, INST_DIRECTORY)) {
    run.report.ShowAction("Creating directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.targetRoot, e.folder, "/", e.name);
  } else {
    run.report.ShowAction("Copying File");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.targetRoot, e.folder);
  }

  if (Has(e.flags, INST_DIRECTORY)) {
    if (Has(e.flags, INST_OPTIONAL) && cdInstall) {
      run.report.ShowAction("Directory not needed in CD Install");
    } else if (!destinationFits ||
               CreateDirectoryPath(destination, nullptr, list) == 0) {
      run.report.ShowAction("Couldn't create directory");
      entryFailed = true;
    }
  } else {
    char sourceFolder[PATH_BUFFER_SIZE] = "";
    const bool pathsFit =
        destinationFits && ComposePath(sourceFolder, PATH_BUFFER_SIZE, run.sourceRoot, e.folder);

    if (Has(e.flags, INST_SELFREG)) {
      if (!InstallDllEntry(run, e, sourceFolder, destination, pathsFit, list)) return false;
    } else if (Has(e.flags, INST_FONT)) {
      run.report.ShowAction("Adding font to current system");
      if (!pathsFit || InstallFontFile(e.name, sourceFolder, destination) == 0) {
        run.report.ShowAction("Couldn't add font to current system");
        run.fontsFailed = true;
      }
    } else if (Has(e.flags, INST_OPTIONAL) && cdInstall) {
      run.report.ShowAction("Template not needed in CD install");
    } else if (!pathsFit ||
               CopyInstallFile(e.name, sourceFolder, destination, 0, list) == COPY_FAILED) {
      run.report.ShowAction("Couldn't copy file");
      // The runtime DLL for the system folder is shown as failed but never
      // questioned.
      if (e.flags != INST_SYSTEM) entryFailed = true;
    }
  }

  if (entryFailed) run.filesFailed = true;
  return true;
}

PhaseEnd RunFilePhase(Run& run, const ManifestEntry* manifest, int count) {
  for (int n = 1; n <= count; ++n) {
    if (CancelRequested.load()) return PhaseEnd::Stopped;
    const ManifestEntry& e = manifest[n - 1];
    if (!Has(e.flags, INST_IGNORE) && !HandleEntry(run, e)) return PhaseEnd::Stopped;
    ProgressPos.store(n);
    run.report.ShowProgress(n, ProgressTotal.load());
  }
  return PhaseEnd::Completed;
}

// The questions after a file phase with failures; false when one is
// answered "No".
bool ConfirmFailures(Run& run) {
  const struct {
    bool raised;
    const char* text;
  } questions[] = {
      {run.filesFailed, FILES_FAILED_TEXT},
      {run.dllsFailed, DLLS_FAILED_TEXT},
      {run.fontsFailed, FONTS_FAILED_TEXT},
  };
  for (const auto& q : questions) {
    if (!q.raised) continue;
    if (run.report.AskToContinue(q.text) == 0) return false;
  }
  return true;
}

void Finish(Run& run) {
  run.report.ShowAction(" ");
  run.report.ShowStatus(" ");

  run.report.ShowStatus("Adding fonts to registry");
  ExploreFolder(run.fontsFolder);

  run.report.ShowAction("Adding shortcut");
  const struct {
    const char* status;
    const char* fileName;
    const char* shortcutName;
  } shortcuts[] = {
      {"Pagemint", "Pagemint.exe", "Pagemint"},
      {"Uninstaller", "UnInstall.exe", "Pagemint UnInstall"},
      {"Readme", "Readme.txt", "Readme File"},
  };
  for (const auto& s : shortcuts) {
    run.report.ShowStatus(s.status);
    CreateShortcut(TargetRoot, s.fileName, SHORTCUT_GROUP, s.shortcutName, &run.actions);
  }
  run.report.ShowAction(" ");
  run.report.ShowStatus(" ");

  run.report.ShowAction("Creating uninstall file");
  const int logged = WriteUninstallLog(run.targetRoot, &run.actions);
  // The run is complete either way: the files it replaced go. A kept file
  // that cannot be deleted stays named in the journal.
  char logPath[PATH_BUFFER_SIZE];
  const int keptGone = ComposePath(logPath, PATH_BUFFER_SIZE, run.targetRoot, "\\", UNINSTALL_LOG_NAME)
                           ? DeleteKeptFiles(logPath)
                           : DeleteKeptFiles(run.targetRoot);
  if (logged == 0) {
    // The journal stays: UnInstall.exe and the next install still find
    // what this run made.
    EndInstallJournal(0);
    run.report.ShowWarning(LOG_FAILED_TEXT);
  } else {
    EndInstallJournal(keptGone);
  }
  DropRemainingActions(&run.actions);
  run.report.ShowAction(" ");
  run.report.ShowStatus(" ");

  run.report.StoreTargetFolder(TargetRoot);
}

}  // namespace

int RunInstallOf(const ManifestEntry* manifest, int count, CInstallReporter& reporter,
                 const char* sourceRoot, const char* targetRoot) {
  Run run(reporter);
  run.sourceRoot = sourceRoot;
  run.targetRoot = targetRoot;

  run.report.ShowAction("Beginning Install");
  // The fatal error has asked the worker's dialog loop to quit; nothing has
  // been done yet, so there is nothing to undo.
  if (!FindSystemFolders(run)) return 0;
  // What an interrupted run made comes first on the list, and what it set
  // aside is put back, before its leftover copies go.
  BeginInstallJournal(run.targetRoot, &run.actions);
  BeginKeepingReplacedFiles(run.systemFolder);
  RemoveLeftoverCopies(run, manifest, count);

  if (RunFilePhase(run, manifest, count) == PhaseEnd::Stopped) return Undo(run, true);

  run.report.ShowStatus(" ");
  if (!ConfirmFailures(run)) return Undo(run, false);

  Finish(run);
  return 1;
}

int RunInstall(CInstallReporter& reporter, const char* sourceRoot, const char* targetRoot) {
  return RunInstallOf(InstallManifest, ManifestCount, reporter, sourceRoot, targetRoot);
}
