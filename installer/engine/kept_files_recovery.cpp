/*
 * Rebuilds pairs of original and kept names from the journal, then walks them newest first, either
 * deleting the kept file or moving it back. Reading finishes before any file is touched, since a
 * later done line can change what happens to an earlier pair.
 */
#include "installer/engine/kept_files_recovery.h"

#include <cstring>
#include <new>

#include "installer/engine/action_list.h"
#include "installer/engine/log_lines.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

bool IsFile(const char* path) {
  const std::uint32_t attributes = platform::Current().files->GetAttributes(path);
  return attributes != platform::FILE_ATTR_MISSING && !(attributes & platform::FILE_ATTR_DIRECTORY);
}

}  // namespace

int PutKeptFileBack(const char* destination, const char* kept) {
  // The journal names a pair before the rename, so with no kept file the destination may still be
  // the original and must not be deleted.
  if (!IsFile(kept)) return 1;
  platform::FileSystem& files = *platform::Current().files;
  if (files.GetAttributes(destination) != platform::FILE_ATTR_MISSING && !DeleteFileForced(destination))
    return 0;
  return files.MoveFile(kept, destination) ? 1 : 0;
}

int RecoverKeptFiles(const char* journalPath) {
  // Pairs newest on top; a file whose run wrote its log is marked with the
  // kind JOURNAL_RUN_DONE.
  ActionEntry end{ACTION_END, nullptr, nullptr};
  ActionList pairs = &end;
  char* replaced = new (std::nothrow) char[PATH_BUFFER_SIZE];
  if (!replaced) return 0;
  replaced[0] = '\0';
  const bool read = ReadLogLines(journalPath, [&](const LogLine& line) {
    if (line.kind == JOURNAL_KEPT_AS && line.type == LOG_LINE_SET_ASIDE && replaced[0]) {
      const ActionList withFile = AddAction(pairs, JOURNAL_REPLACED, replaced);
      // Both entries go on or neither does; the loop below relies on this when it takes
      // pairs->next as the file.
      const ActionList withKept = withFile == pairs ? pairs : AddAction(withFile, JOURNAL_KEPT_AS, line.path);
      if (withKept == withFile && withFile != pairs) PopAction(withFile);
      else pairs = withKept;
    } else if (line.kind == JOURNAL_RUN_DONE && line.type == LOG_LINE_SET_ASIDE) {
      // Only pairs read so far are marked: in 6 A, 7 K, 8 log, 6 B, 7 L, A is done and B is not.
      for (ActionList e = pairs; e != &end; e = e->next)
        if (e->kind == JOURNAL_REPLACED) e->kind = JOURNAL_RUN_DONE;
    }
    // Cleared after each line, so a kept line counts only directly after its file line.
    replaced[0] = '\0';
    if (line.kind == JOURNAL_REPLACED && line.type == LOG_LINE_SET_ASIDE) std::strcpy(replaced, line.path);
  });
  delete[] replaced;
  if (!read) return 0;

  int putBack = 0;
  // Newest first: a kept name a later run used again belongs to that run;
  // once dealt with, the older pair finds nothing under it.
  while (pairs != &end) {
    const ActionList fileEntry = pairs->next;
    const char* kept = pairs->path;
    // PutKeptFileBack returns 1 for a missing kept file, which would inflate the count.
    if (IsFile(kept)) {
      if (fileEntry->kind == JOURNAL_RUN_DONE && IsFile(fileEntry->path)) DeleteFileForced(kept);
      else if (PutKeptFileBack(fileEntry->path, kept)) ++putBack;
    }
    pairs = PopAction(PopAction(pairs));
  }
  return putBack;
}
