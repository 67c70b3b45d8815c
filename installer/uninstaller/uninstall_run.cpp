#include "installer/uninstaller/uninstall_run.h"

#include "installer/engine/shared_state.h"
#include "installer/uninstaller/remove_planned.h"
#include "installer/uninstaller/uninstall_options.h"
#include "installer/uninstaller/uninstall_messages.h"
#include "installer/uninstaller/uninstall_plan.h"
#include "installer/uninstaller/uninstall_resources.h"
#include "installer/wizard/program_folder.h"
#include "installer/wizard/progress_bar.h"
#include "platform/file_system.h"
#include "platform/modules.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "platform/ui.h"

namespace {

// What the progress window's worker works on.
struct Removal {
  UninstallPlan plan;
  UninstallTally tally;
  char folder[PATH_BUFFER_SIZE] = "";
  char program[PATH_BUFFER_SIZE] = "";
  int isWindowsNT = 0;
  platform::SharedValue<int> done{0};
  platform::SharedValue<int> total{0};
  int shownPercent = -1;  // what the window shows, touched by the worker only
  bool ran = false;  // RemoveAll has run (only once: its second run would find nothing)
  bool finished = false;  // nothing the plan named is left, or it goes at the restart
  platform::ThreadHandle worker = nullptr;
};
Removal* g_removal = nullptr;

void ShowStep(void* context, int done, int total, const char* path) {
  platform::Window page = static_cast<platform::Window>(context);
  g_removal->done.store(done);
  if (!page) return;
  // The window changes only when the bar moves by a percent: a large log
  // is not slowed by a repaint per line.
  const int percent = total > 0 ? static_cast<int>(static_cast<long long>(done) * 100 / total) : 100;
  if (percent == g_removal->shownPercent && done != 1) return;
  g_removal->shownPercent = percent;
  platform::Ui& ui = *platform::Current().ui;
  if (platform::Window field = ui.GetControl(page, IDC_UNINSTALL_PATH)) ui.SetText(field, path);
  PaintProgressBar(page, nullptr, done, total);
}

void RemoveAll(platform::Window page) {
  Removal& r = *g_removal;
  r.ran = true;
  RemovePlannedActions(&r.plan, r.program, r.folder, &r.tally, ShowStep, page);
  if (page) {
    platform::Ui& ui = *platform::Current().ui;
    if (platform::Window field = ui.GetControl(page, IDC_UNINSTALL_PATH))
      ui.SetText(field, "Removing the uninstall information");
  }
  r.finished = FinishUninstall(r.folder, r.program, r.isWindowsNT, &r.plan, &r.tally) == 1;
}

bool ProgressProcedure(platform::Window page, const platform::PageMessage& message) {
  platform::Ui& ui = *platform::Current().ui;
  switch (message.event) {
    case platform::PageEvent::Open:
      // Above the windows the install left open, such as the fonts folder.
      ui.BringToTop(page);
      // Without a thread the window ends at once and the removal runs
      // without it.
      g_removal->worker = platform::StartThread(
          [](void* context) -> unsigned long {
            platform::Window window = static_cast<platform::Window>(context);
            RemoveAll(window);
            platform::Current().ui->EndModal(window, 1);
            return 0;
          },
          page);
      if (g_removal->worker == nullptr) ui.EndModal(page, 0);
      return true;
    case platform::PageEvent::Paint: {
      platform::DrawingContext dc = ui.BeginPaint(page);
      PaintProgressBar(page, nullptr, g_removal->done.load(), g_removal->total.load());
      ui.EndPaint(page, dc);
      return true;
    }
    default:
      return false;
  }
}

// Reads the plan; on a missing, damaged or unreadable log says why (unless
// quiet), sets *outcome and returns false, with nothing changed.
// A message box, unless the run is unattended: then the exit code says it
// all.
void Tell(int quiet, const char* text, const char* title) {
  if (!quiet) platform::Current().ui->ShowMessageBox(nullptr, text, title, platform::MessageBoxButtons::Ok);
}

bool ReadPlanOrRefuse(Removal& removal, int quiet, int* outcome) {
  const int read = ReadUninstallPlan(removal.folder, &removal.plan);
  if (read == 1) return true;
  char text[900];
  if (read == 0) {
    ComposeNoLogMessage(removal.folder, text, sizeof text);
    *outcome = UNINSTALL_EXIT_NOTHING_TO_REMOVE;
  } else if (read == PLAN_DAMAGED) {
    ComposeDamagedLogMessage(removal.plan, removal.folder, text, sizeof text);
    *outcome = UNINSTALL_EXIT_LOG_UNUSABLE;
  } else {
    ComposeNoMemoryMessage(text, sizeof text);
    *outcome = UNINSTALL_EXIT_FAILED;
  }
  Tell(quiet, text, "Error");
  return false;
}

}  // namespace

int RunUninstall(int quiet, int* exitCode) {
  platform::Services& services = platform::Current();
  platform::Ui& ui = *services.ui;
  int ignored = 0;
  int& outcome = exitCode ? *exitCode : ignored;
  Removal removal;
  g_removal = &removal;
  struct Forget {
    ~Forget() { g_removal = nullptr; }
  } forget;

  if (!GetProgramFolder(removal.folder, PATH_BUFFER_SIZE - 1) ||
      services.modules->GetModulePath(nullptr, removal.program, PATH_BUFFER_SIZE) == 0) {
    Tell(quiet, "Could not find the folder of UnInstall.exe.", "Error");
    outcome = UNINSTALL_EXIT_FAILED;
    return 0;
  }
  platform::SystemVersion version;
  removal.isWindowsNT =
      services.system->GetVersion(&version) && version.platformId == platform::PLATFORM_NT;

  if (!ReadPlanOrRefuse(removal, quiet, &outcome)) return 0;
  if (!quiet && ui.ShowMessageBox(nullptr, UNINSTALL_CONFIRM, "Warning",
                                  platform::MessageBoxButtons::YesNo) !=
                    platform::MessageBoxAnswer::Yes) {
    FreeUninstallPlan(&removal.plan);
    outcome = UNINSTALL_EXIT_DECLINED;
    return 0;
  }
  // Only now, with the user's Yes (or unattended), is anything changed:
  // what a killed replacement set aside (the log among them) is put back,
  // and the plan is read again when something was.
  if (PutBackSetAsideFiles(removal.folder) > 0) {
    FreeUninstallPlan(&removal.plan);
    if (!ReadPlanOrRefuse(removal, quiet, &outcome)) return 0;
  }

  removal.total.store(removal.plan.entries);
  if (!quiet) {
    ui.RunModal(IDD_UNINSTALL_PROGRESS, nullptr, ProgressProcedure);
    platform::JoinThread(removal.worker);
  }
  // Without the window the removal still runs, only unseen.
  if (!removal.ran) RemoveAll(nullptr);
  FreeUninstallPlan(&removal.plan);

  outcome = removal.finished ? UNINSTALL_EXIT_REMOVED : UNINSTALL_EXIT_PARTLY_REMOVED;
  if (!quiet) {
    char summary[4096];
    ComposeSummary(removal.plan, removal.tally, removal.folder, removal.isWindowsNT, summary,
                   sizeof summary);
    Tell(quiet, summary, UNINSTALL_TITLE);
  }
  return 1;
}

int RunUninstallProgram() {
  UninstallOptions options;
  if (!ParseUninstallOptions(platform::Current().system->CommandLine(), &options))
    return UNINSTALL_EXIT_BAD_OPTION;
  int exitCode = UNINSTALL_EXIT_FAILED;
  RunUninstall(options.quiet, &exitCode);
  return exitCode;
}
