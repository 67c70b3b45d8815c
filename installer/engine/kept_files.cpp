#include "installer/engine/kept_files.h"

#include <cstdio>
#include <new>

#include "installer/engine/action_list.h"
#include "installer/engine/bounded_path.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/kept_files_recovery.h"
#include "installer/engine/log_lines.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// The run's kept files as a stack of pairs, newest on top: a JOURNAL_KEPT_AS
// entry (the kept name) above the JOURNAL_REPLACED entry of its file.
struct Keeping {
  bool active = false;
  char systemFolder[PATH_BUFFER_SIZE] = "";
  ActionEntry end{ACTION_END, nullptr, nullptr};
  ActionList pairs = nullptr;
  // The number of the next kept name to try.
  unsigned next = 1;
};
Keeping g_keeping;

// Kept names: "~PMK" and four hexadecimal digits, a short name any file
// system takes.
constexpr unsigned kLastNumber = 0xFFFF;

bool IsFile(const char* path) {
  const std::uint32_t attributes = platform::Current().files->GetAttributes(path);
  return attributes != platform::FILE_ATTR_MISSING && !(attributes & platform::FILE_ATTR_DIRECTORY);
}

void Forget() {
  while (g_keeping.pairs && g_keeping.pairs != &g_keeping.end)
    g_keeping.pairs = PopAction(g_keeping.pairs);
  g_keeping.pairs = &g_keeping.end;
}

// A writable file that cannot be opened for writing is held by another
// program; renaming it aside would leave it behind undeletable on NT.
bool OpenableForWriting(const char* path) {
  platform::FileSystem& files = *platform::Current().files;
  if (files.GetAttributes(path) & platform::FILE_ATTR_READONLY) return true;
  platform::FileHandle* file = files.OpenForAppending(path);
  if (!file) return false;
  files.Close(file);
  return true;
}

}  // namespace

void BeginKeepingReplacedFiles(const char* systemFolder) {
  Forget();
  g_keeping.active = ComposePath(g_keeping.systemFolder, PATH_BUFFER_SIZE, systemFolder) != 0;
  g_keeping.next = 1;
}

int KeepsReplacedFilesIn(const char* folder) {
  return g_keeping.active && ComparePathNames(folder, g_keeping.systemFolder) != 0 ? 1 : 0;
}

int KeepReplacedFile(const char* destination, const char* folder, char* kept) {
  if (!KeepsReplacedFilesIn(folder)) return -1;
  platform::FileSystem& files = *platform::Current().files;
  for (;; ++g_keeping.next) {
    if (g_keeping.next > kLastNumber) return 0;
    char name[16];
    std::snprintf(name, sizeof name, "~PMK%04X.TMP", g_keeping.next);
    if (!ComposePath(kept, PATH_BUFFER_SIZE, folder, "\\", name)) return 0;
    if (files.GetAttributes(kept) == platform::FILE_ATTR_MISSING) break;
  }
  if (!OpenableForWriting(destination)) return 0;

  // Remembered before anything changes, so that memory running out leaves
  // the file where it is.
  const ActionList head = g_keeping.pairs;
  ActionList withFile = AddAction(head, JOURNAL_REPLACED, destination);
  ActionList withKept = withFile == head ? head : AddAction(withFile, JOURNAL_KEPT_AS, kept);
  if (withKept == withFile) {
    if (withFile != head) PopAction(withFile);
    return 0;
  }
  const int journaled = JournalReplacement(destination, kept);
  if (journaled != 1 || !files.MoveFile(destination, kept)) {
    PopAction(PopAction(withKept));
    return journaled == -1 ? -1 : 0;
  }
  g_keeping.pairs = withKept;
  ++g_keeping.next;
  return 1;
}

int PutBackKeptFile(const char* destination, const char* kept) {
  const int back = PutKeptFileBack(destination, kept) ? 1 : 0;
  // The newest pair is this file's.
  ActionList top = g_keeping.pairs;
  if (back && top && top != &g_keeping.end && ComparePathNames(top->path, kept) == 0)
    g_keeping.pairs = PopAction(PopAction(top));
  return back;
}

int PutBackKeptFiles() {
  int all = 1;
  ActionList& pairs = g_keeping.pairs;
  while (pairs && pairs != &g_keeping.end) {
    const ActionList file = pairs->next;
    if (!PutKeptFileBack(file->path, pairs->path)) all = 0;
    pairs = PopAction(PopAction(pairs));
  }
  g_keeping.active = false;
  return all;
}

int DeleteKeptFiles(const char* logPath) {
  int all = 1;
  ActionList& pairs = g_keeping.pairs;
  // Said first: a kill among the deletions must not bring back a part of
  // the earlier version under a complete new one.
  if (pairs && pairs != &g_keeping.end && JournalReplacementsDone(logPath) != 1) all = 0;
  while (pairs && pairs != &g_keeping.end) {
    if (IsFile(pairs->path) && !DeleteFileForced(pairs->path)) all = 0;
    pairs = PopAction(PopAction(pairs));
  }
  g_keeping.active = false;
  return all;
}
