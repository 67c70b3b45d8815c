#include "installer/uninstaller/remove_planned.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_copy.h"
#include "installer/engine/undo_actions.h"
#include "installer/uninstaller/wininit_rename.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

char Folded(char c) {
  if (c == '/') return '\\';
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

void NoteFailure(UninstallTally* tally, int reason, const char* path) {
  if (tally->failed < UNINSTALL_SHOWN_FAILURES) {
    UninstallFailure& f = tally->failures[tally->failed];
    f.reason = reason;
    // Plan paths are at most LOG_PATH_MAX characters; a longer one is cut.
    std::size_t length = std::strlen(path);
    if (length > sizeof f.path - 1) length = sizeof f.path - 1;
    std::memcpy(f.path, path, length);
    f.path[length] = '\0';
  }
  ++tally->failed;
}

bool IsThere(const char* path) {
  return platform::Current().files->GetAttributes(path) != platform::FILE_ATTR_MISSING;
}

// Puts entry at the end of the plan's list of what is left.
void Keep(UninstallPlan* plan, ActionList** leftTail, ActionEntry* entry) {
  entry->next = &plan->leftEnd;
  **leftTail = entry;
  *leftTail = &entry->next;
}

bool IsDeferred(const ActionEntry* e, const char* programPath, const char* folder) {
  return (e->kind == ACTION_FILE && SamePath(e->path, programPath)) ||
         (e->kind == ACTION_DIRECTORY && SamePath(e->path, folder));
}

// Deletes a file when it is there; a file that stays is a failure.
void DeleteIfPresent(const char* path, UninstallTally* tally) {
  if (IsThere(path) && !DeleteFileForced(path)) NoteFailure(tally, FAILURE_LOG, path);
}

// Writes the entries left to folder\PM.UNI as one section, through a
// complete copy that takes the log's place. Returns true when in place.
bool RewriteLog(const char* folder, const UninstallPlan& plan) {
  platform::FileSystem& files = *platform::Current().files;
  char log[PATH_BUFFER_SIZE];
  char temporary[PATH_BUFFER_SIZE];
  if (!ComposePath(log, PATH_BUFFER_SIZE, folder, "\\", UNINSTALL_LOG_NAME) ||
      !ComposePath(temporary, PATH_BUFFER_SIZE, folder, "\\", TEMPORARY_COPY_NAME))
    return false;
  RemoveLeftoverTemporaries(folder);
  // The journal names the copy and, on Windows 95 and 98, the log set aside
  // while the copy takes its name: a kill in between leaves the log to be
  // put back by the next run, not lost.
  if (!ReopenInstallJournal(folder) || !JournalTemporary(temporary)) {
    EndInstallJournal(0);
    return false;
  }
  platform::FileHandle* file = files.OpenForWriting(temporary);
  if (!file) {
    EndInstallJournal(0);
    return false;
  }
  bool complete = true;
  const auto put = [&](const char* text, std::size_t length) {
    if (files.Write(file, text, length) != length) complete = false;
  };
  put(UNINSTALL_SECTION_HEADER, sizeof UNINSTALL_SECTION_HEADER - 1);
  put("\r\n", 2);
  for (ActionList e = plan.left; e != &plan.leftEnd; e = e->next) {
    char line[PATH_BUFFER_SIZE + 16];
    const std::size_t length = FormatLogLine(e->kind, e->path, line, sizeof line);
    if (length == 0) complete = false;
    else put(line, length);
  }
  files.Close(file);
  if (!complete) {
    DeleteFileForced(temporary);
    EndInstallJournal(0);
    return false;
  }
  const bool placed = PutTemporaryInPlace(temporary, folder, log, IsThere(log) ? 1 : 0) == 1;
  // In place, the log holds what the journal named: the journal goes.
  EndInstallJournal(placed ? 1 : 0);
  return placed;
}

}  // namespace

int SamePath(const char* a, const char* b) {
  if (!a || !b) return 0;
  for (; *a && *b; ++a, ++b)
    if (Folded(*a) != Folded(*b)) return 0;
  return *a == *b ? 1 : 0;
}

int RemovePlannedActions(UninstallPlan* plan, const char* programPath, const char* folder,
                         UninstallTally* tally, UninstallStep step, void* context) {
  const int total = plan->entries;
  int done = 0;
  ActionList* leftTail = &plan->left;
  while (*leftTail != &plan->leftEnd) leftTail = &(*leftTail)->next;

  while (plan->head && plan->head != &plan->end) {
    ActionEntry* e = plan->head;
    plan->head = e->next;
    ++done;
    if (step) step(context, done, total, e->path);
    if (IsDeferred(e, programPath, folder)) {
      ++tally->deferred;
      Keep(plan, &leftTail, e);
      continue;
    }
    if (!IsThere(e->path)) {
      ++tally->missing;
      PopAction(e);
      continue;
    }
    const int reversed = ReverseAction(e->kind, e->path);
    if (reversed < 0) {
      ++tally->behindLink;
      PopAction(e);
    } else if (reversed > 0) {
      ++tally->removed;
      PopAction(e);
    } else if (!IsThere(e->path)) {
      // Deleted, but its unregistration was refused: its registration
      // may be left, and nothing is left for a log to name.
      NoteFailure(tally, FAILURE_UNREGISTER, e->path);
      PopAction(e);
    } else {
      Keep(plan, &leftTail, e);
    }
  }

  // Once more for what stayed: a later line may have emptied a folder that
  // an earlier one could not remove. Only what is there now is a failure.
  for (ActionList* link = &plan->left; *link != &plan->leftEnd;) {
    ActionEntry* e = *link;
    if (IsDeferred(e, programPath, folder)) {
      link = &e->next;
      continue;
    }
    if (ReverseAction(e->kind, e->path) > 0 || !IsThere(e->path)) {
      ++tally->removed;
      *link = PopAction(e);
      continue;
    }
    const std::uint32_t attributes = platform::Current().files->GetAttributes(e->path);
    const int reason = (attributes & platform::FILE_ATTR_REPARSE_POINT) ? FAILURE_LINK
                       : e->kind == ACTION_DIRECTORY                  ? FAILURE_NOT_EMPTY
                                                                      : FAILURE_STILL_THERE;
    NoteFailure(tally, reason, e->path);
    link = &e->next;
  }
  return 1;
}

int FinishUninstall(const char* folder, const char* programPath, int isWindowsNT,
                    UninstallPlan* plan, UninstallTally* tally) {
  platform::FileSystem& files = *platform::Current().files;
  platform::System& system = *platform::Current().system;
  char path[PATH_BUFFER_SIZE];

  bool somethingLeft = false;
  for (ActionList e = plan->left; e != &plan->leftEnd; e = e->next)
    if (!IsDeferred(e, programPath, folder)) somethingLeft = true;
  if (somethingLeft) {
    // The log names what is left, and the uninstaller stays to be run
    // again; when the log cannot be rewritten both files stay as they were.
    tally->logKept = RewriteLog(folder, *plan) ? 1 : -1;
    return 0;
  }

  const int failedBefore = tally->failed;
  if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", INSTALL_JOURNAL_NAME))
    DeleteIfPresent(path, tally);
  if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", UNINSTALL_LOG_NAME))
    DeleteIfPresent(path, tally);

  // A running program cannot delete its own file: the system does it at
  // the next start.
  platform::FileEntry entry;
  if (!files.FindEntry(programPath, &entry)) {
    tally->selfScheduled = 1;
  } else {
    // The deletion at the restart does not clear a read-only bit, and an
    // install over an earlier one leaves the copy with the attributes of
    // its source, read-only from a CD.
    if (entry.attributes & platform::FILE_ATTR_READONLY)
      files.SetAttributes(programPath, entry.attributes & ~platform::FILE_ATTR_READONLY);
    tally->selfScheduled = isWindowsNT ? (system.DeleteAtRestart(programPath) ? 1 : 0)
                                       : (ScheduleWininitDeletion(programPath) == 1 ? 1 : 0);
  }

  if (RemoveDirectoryForced(folder))
    tally->folderRemoved = 1;
  else if (isWindowsNT && files.FindEntry(folder, &entry))
    // Removed at the restart only if it is empty by then, after the program.
    tally->folderScheduled = system.DeleteAtRestart(folder) ? 1 : 0;
  return tally->failed == failedBefore && tally->selfScheduled ? 1 : 0;
}
