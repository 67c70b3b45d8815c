#include "installer/uninstaller/remove_planned.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_dll.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_copy.h"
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

void NoteFailure(UninstallTally* tally, const char* path) {
  if (tally->failed < UNINSTALL_SHOWN_FAILURES) {
    std::strncpy(tally->failures[tally->failed], path, sizeof tally->failures[0] - 1);
    tally->failures[tally->failed][sizeof tally->failures[0] - 1] = '\0';
  }
  ++tally->failed;
}

// An install killed during a copy leaves the copy's temporary file in the
// folder; it is the installer's own, part of a file the journal names, and
// would keep the folder from going. The file set aside during a replacement
// is another matter: it may be the only copy of a file that was there
// before the install, so it stays (and the folder with it).
void DeleteCutCopy(const char* folder) {
  char path[PATH_BUFFER_SIZE];
  platform::FileEntry entry;
  if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", TEMPORARY_COPY_NAME) &&
      platform::Current().files->FindEntry(path, &entry) &&
      !(entry.attributes & platform::FILE_ATTR_DIRECTORY))
    DeleteFileForced(path);
}

int Reverse(int kind, const char* path) {
  if (kind == ACTION_DIRECTORY) DeleteCutCopy(path);
  switch (kind) {
    case ACTION_FILE: return DeleteFileForced(path);
    case ACTION_DIRECTORY: return RemoveDirectoryForced(path);
    case ACTION_FONT: return RemoveFontFile(path);
    case ACTION_DLL: return RemoveRegisteredDll(path);
    default: return 0;
  }
}

// Deletes a file when it is there; a file that stays is a failure.
void DeleteIfPresent(const char* path, UninstallTally* tally) {
  platform::FileEntry entry;
  if (!platform::Current().files->FindEntry(path, &entry)) return;
  if (!DeleteFileForced(path)) NoteFailure(tally, path);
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
  platform::FileSystem& files = *platform::Current().files;
  const int total = plan->entries;
  int done = 0;
  while (plan->head && plan->head != &plan->end) {
    const int kind = plan->head->kind;
    const char* path = plan->head->path;
    platform::FileEntry entry;
    if ((kind == ACTION_FILE && SamePath(path, programPath)) ||
        (kind == ACTION_DIRECTORY && SamePath(path, folder))) {
      ++tally->deferred;
    } else if (!files.FindEntry(path, &entry)) {
      ++tally->missing;
    } else if (Reverse(kind, path)) {
      ++tally->removed;
    } else {
      NoteFailure(tally, path);
    }
    ++done;
    if (step) step(context, done, total, path);
    plan->head = PopAction(plan->head);
  }
  return 1;
}

int FinishUninstall(const char* folder, const char* programPath, int isWindowsNT,
                    UninstallTally* tally) {
  platform::FileSystem& files = *platform::Current().files;
  platform::System& system = *platform::Current().system;
  const int failedBefore = tally->failed;
  char path[PATH_BUFFER_SIZE];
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

  DeleteCutCopy(folder);
  if (RemoveDirectoryForced(folder))
    tally->folderRemoved = 1;
  else if (isWindowsNT && files.FindEntry(folder, &entry))
    // Removed at the restart only if it is empty by then, after the program.
    tally->folderScheduled = system.DeleteAtRestart(folder) ? 1 : 0;
  return tally->failed == failedBefore && tally->selfScheduled ? 1 : 0;
}
