#include "installer/engine/install_run.h"

#include <cstring>

#include "installer/engine/action_list.h"
#include "installer/engine/bounded_path.h"
#include "installer/engine/create_directory_path.h"
#include "installer/engine/file_operations.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/shortcuts.h"
#include "installer/engine/temporary_copy.h"
#include "installer/engine/undo_actions.h"
#include "installer/engine/uninstall_log.h"
#include "installer/engine/wizard_state.h"
#include "installer/wizard/fatal_error.h"
#include "installer/wizard/progress_bar.h"
#include "installer/wizard/retry_dialog.h"
#include "installer/wizard/stored_target_root.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {

// Controls of the progress page that the run writes into.
constexpr int ACTION_LINE_ID = 1010;
constexpr int STATUS_LINE_ID = 1012;

// Answers of the retry dialog.
constexpr int RETRY_RETRY = 1;
constexpr int RETRY_QUIT = -1;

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

// One status line of the progress page; a missing control is skipped. The
// worker's text is a message to the page's thread, which repaints the
// control: a text that the line already shows is not sent again.
class StatusLine {
 public:
  void Attach(platform::Window control) { m_control = control; }
  void Set(const char* text) {
    if (m_control == nullptr) return;
    if (m_known && std::strcmp(m_shown, text) == 0) return;
    platform::Current().ui->SetText(m_control, text);
    // A text too long to keep is sent every time.
    m_known = std::strlen(text) < sizeof m_shown;
    if (m_known) std::strcpy(m_shown, text);
  }

 private:
  platform::Window m_control = nullptr;
  char m_shown[PATH_BUFFER_SIZE] = "";
  bool m_known = false;  // the template's text until the run sets one
};

// The two status lines of the progress page.
struct StatusLines {
  StatusLine action;
  StatusLine status;

  void Action(const char* text) { action.Set(text); }
  void Status(const char* text) { status.Set(text); }
};

// Everything one run owns.
struct Run {
  platform::Window window = nullptr;
  const char* sourceRoot = nullptr;
  const char* targetRoot = nullptr;
  StatusLines lines;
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

// Cancel and the retry dialog's Quit ("first form") also blank the status
// line; a declined question leaves it as it is.
int Undo(Run& run, bool blankStatus) {
  run.lines.Action("Undoing changes");
  if (blankStatus) run.lines.Status(" ");
  if (UndoActions(&run.actions) == 0) run.lines.Action("Couldn't undo changes");
  DropRemainingActions(&run.actions);
  EndInstallJournal(1);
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
  run.lines.Action("Searching for system directory");
  const std::uint32_t length =
      platform::Current().system->GetSystemDirectory(run.systemFolder, PATH_BUFFER_SIZE);
  // A length of the buffer size or more is the size the path would need;
  // 0 means the folder could not be read at all, which leaves no usable path.
  if (length == 0 || length >= static_cast<std::uint32_t>(PATH_BUFFER_SIZE)) {
    ShowFatalError(102);
    return false;
  }
  run.lines.Status(run.systemFolder);

  run.lines.Action("Searching for font directory");
  if (GetFontFolder(run.fontsFolder) == 0) {
    ShowFatalError(103);
    return false;
  }
  run.lines.Status(run.fontsFolder);
  return true;
}

// The shared-DLL step with its retry loop. Returns false when the user quit.
bool InstallDllEntry(Run& run, const ManifestEntry& e, const char* sourceFolder,
                     const char* destination, bool pathsFit, ActionList* list) {
  run.lines.Action("Adding DLL to current system");
  int result = 0;
  int answer = RETRY_RETRY;
  do {
    // A source path too long for the buffers is a copy that cannot succeed.
    result = pathsFit ? InstallSharedDll(e.name, sourceFolder, destination, list) : 0;
    if (result == 0) {
      run.lines.Action("Couldn't copy DLL");
      answer = RunRetryDialog(run.window);
    }
  } while (result == 0 && answer == RETRY_RETRY);

  if (result == 0 && answer == RETRY_QUIT) return false;
  if (result == -1) {
    run.lines.Action("Couldn't add DLL to current system");
    run.dllsFailed = true;
  }
  // A final 0 after Ignore leaves the DLL out without a question.
  return true;
}

// One manifest entry that is not skipped. Returns false when the user quit.
bool HandleEntry(Run& run, const ManifestEntry& e) {
  run.lines.Status(e.name);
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
    run.lines.Action("Copying file to system directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.systemFolder);
  } else if (Has(e.flags, INST_FONT)) {
    run.lines.Action("Copying font to font directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.fontsFolder);
  } else if (Has(e.flags, INST_DIRECTORY)) {
    run.lines.Action("Creating directory");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.targetRoot, e.folder, "/", e.name);
  } else {
    run.lines.Action("Copying File");
    destinationFits = ComposePath(destination, PATH_BUFFER_SIZE, run.targetRoot, e.folder);
  }

  if (Has(e.flags, INST_DIRECTORY)) {
    if (Has(e.flags, INST_OPTIONAL) && cdInstall) {
      run.lines.Action("Directory not needed in CD Install");
    } else if (!destinationFits ||
               CreateDirectoryPath(destination, nullptr, list) == 0) {
      run.lines.Action("Couldn't create directory");
      entryFailed = true;
    }
  } else {
    char sourceFolder[PATH_BUFFER_SIZE] = "";
    const bool pathsFit =
        destinationFits && ComposePath(sourceFolder, PATH_BUFFER_SIZE, run.sourceRoot, e.folder);

    if (Has(e.flags, INST_SELFREG)) {
      if (!InstallDllEntry(run, e, sourceFolder, destination, pathsFit, list)) return false;
    } else if (Has(e.flags, INST_FONT)) {
      run.lines.Action("Adding font to current system");
      if (!pathsFit || InstallFontFile(e.name, sourceFolder, destination) == 0) {
        run.lines.Action("Couldn't add font to current system");
        run.fontsFailed = true;
      }
    } else if (Has(e.flags, INST_OPTIONAL) && cdInstall) {
      run.lines.Action("Template not needed in CD install");
    } else if (!pathsFit ||
               CopyInstallFile(e.name, sourceFolder, destination, 0, list) == COPY_FAILED) {
      run.lines.Action("Couldn't copy file");
      // The runtime DLL for the system folder is shown as failed but never
      // questioned.
      if (e.flags != INST_SYSTEM) entryFailed = true;
    }
  }

  if (entryFailed) run.filesFailed = true;
  return true;
}

PhaseEnd RunFilePhase(Run& run, const ManifestEntry* manifest, int count) {
  // The bar is drawn after an entry only when it comes to look different:
  // about one entry in ten on a real page, where each drawing costs as much
  // as a copy.
  CProgressBarChanges bar(run.window);
  for (int n = 1; n <= count; ++n) {
    if (CancelRequested.load()) return PhaseEnd::Stopped;
    const ManifestEntry& e = manifest[n - 1];
    if (!Has(e.flags, INST_IGNORE) && !HandleEntry(run, e)) return PhaseEnd::Stopped;
    ProgressPos.store(n);
    const int total = ProgressTotal.load();
    if (bar.Changes(n, total)) PaintProgressBar(run.window, nullptr, n, total);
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
    const platform::MessageBoxAnswer answer = platform::Current().ui->ShowMessageBox(
        run.window, q.text, "Warning", platform::MessageBoxButtons::YesNo);
    if (answer == platform::MessageBoxAnswer::No) return false;
  }
  return true;
}

void Finish(Run& run) {
  run.lines.Action(" ");
  run.lines.Status(" ");

  run.lines.Status("Adding fonts to registry");
  ExploreFolder(run.fontsFolder);

  run.lines.Action("Adding shortcut");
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
    run.lines.Status(s.status);
    CreateShortcut(TargetRoot, s.fileName, SHORTCUT_GROUP, s.shortcutName, &run.actions);
  }
  run.lines.Action(" ");
  run.lines.Status(" ");

  run.lines.Action("Creating uninstall file");
  if (WriteUninstallLog(run.targetRoot, &run.actions) == 0) {
    // The journal stays: UnInstall.exe and the next install still find
    // what this run made.
    EndInstallJournal(0);
    platform::Current().ui->ShowMessageBox(run.window, LOG_FAILED_TEXT, "Warning",
                                           platform::MessageBoxButtons::Ok);
  } else {
    EndInstallJournal(1);
  }
  DropRemainingActions(&run.actions);
  run.lines.Action(" ");
  run.lines.Status(" ");

  StoreTargetRoot(TargetRoot);
}

}  // namespace

int RunInstallOf(const ManifestEntry* manifest, int count, platform::Window window,
                 const char* sourceRoot, const char* targetRoot) {
  platform::Ui& ui = *platform::Current().ui;
  Run run;
  run.window = window;
  run.sourceRoot = sourceRoot;
  run.targetRoot = targetRoot;
  run.lines.action.Attach(ui.GetControl(window, ACTION_LINE_ID));
  run.lines.status.Attach(ui.GetControl(window, STATUS_LINE_ID));

  run.lines.Action("Beginning Install");
  // The fatal report has asked the worker's dialog loop to quit; nothing has
  // been done yet, so there is nothing to undo.
  if (!FindSystemFolders(run)) return 0;
  RemoveLeftoverCopies(run, manifest, count);
  // What an interrupted run made comes first on the list.
  BeginInstallJournal(run.targetRoot, &run.actions);

  if (RunFilePhase(run, manifest, count) == PhaseEnd::Stopped) return Undo(run, true);

  run.lines.Status(" ");
  if (!ConfirmFailures(run)) return Undo(run, false);

  Finish(run);
  return 1;
}

int RunInstall(platform::Window window, const char* sourceRoot, const char* targetRoot) {
  return RunInstallOf(InstallManifest, ManifestCount, window, sourceRoot, targetRoot);
}
