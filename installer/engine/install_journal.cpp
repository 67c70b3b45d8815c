#include "installer/engine/install_journal.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "installer/engine/bounded_path.h"
#include "installer/engine/kept_files_recovery.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_names.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// Ends a line that a kill or a full disk cut, so that it names nothing.
const char kCutLineEnd[] = "|\r\n";

struct Journal {
  platform::FileHandle* file = nullptr;  // null when no journal is open
  char path[PATH_BUFFER_SIZE] = "";
  // What is still owed to end a cut line (a tail of kCutLineEnd).
  char owed[sizeof kCutLineEnd] = "";
  // An old journal whose entries could not all be taken in must stay.
  bool keep = false;
  // The folder whose temporary copy was named last: a run of copies into
  // one folder names it once.
  char temporaryFolder[PATH_BUFFER_SIZE] = "";
};
Journal g_journal;

bool StillThere(int kind, const char* path) {
  platform::FileEntry entry;
  if (!platform::Current().files->FindEntry(path, &entry)) return false;
  const bool folder = (entry.attributes & platform::FILE_ATTR_DIRECTORY) != 0;
  return kind == ACTION_DIRECTORY ? folder : !folder;
}

struct Candidate {
  ActionEntry* entry;
  int order;  // journal lines from 0, oldest first; lines of the log below 0
};

// Marks with kind -1 every journal entry whose path the log lists already
// (a run killed after its section went into the log, before the journal
// was deleted) or an older journal line lists (a creation tried again).
void MarkRepeatedPaths(ActionList taken, int count, ActionList logged, int loggedCount) {
  const int all = count + loggedCount;
  Candidate* candidates = new (std::nothrow) Candidate[all];
  if (!candidates) return;  // the repeats stay; reversing a path twice is harmless
  int i = 0;
  for (ActionList e = taken; e->kind != ACTION_END; e = e->next, ++i) candidates[i] = {e, count - 1 - i};
  for (ActionList e = logged; e->kind != ACTION_END; e = e->next, ++i) candidates[i] = {e, -1};
  std::sort(candidates, candidates + all, [](const Candidate& a, const Candidate& b) {
    const int c = ComparePathNames(a.entry->path, b.entry->path);
    return c != 0 ? c < 0 : a.order < b.order;
  });
  // Within a run of equal paths the first stays: a logged line, or else the
  // oldest journal line.
  int first = 0;
  for (int k = 1; k < all; ++k) {
    if (ComparePathNames(candidates[first].entry->path, candidates[k].entry->path) != 0) {
      first = k;
      continue;
    }
    if (candidates[k].order >= 0) candidates[k].entry->kind = -1;
  }
  delete[] candidates;
}

// Takes the journal's entries that are still there and not logged onto
// *list. Sets owed when the journal does not end in a complete line.
// Returns false when an entry could not be taken in (no memory for it).
bool TakeIn(const char* journalPath, const char* logPath, ActionList* list, char* owed) {
  ActionEntry end{ACTION_END, nullptr, nullptr};
  ActionList taken = &end;
  int count = 0;
  bool complete = true;
  bool endsCut = false;
  const bool read = ReadLogLines(
      journalPath,
      [&](const LogLine& line) {
        // The temporary copies it names were removed before the walk, or
        // are the next copies' to replace: nothing for the list.
        if (line.type != LOG_LINE_ACTION || IsTemporaryName(line.path) ||
            !StillThere(line.kind, line.path))
          return;
        const ActionList head = AddAction(taken, line.kind, line.path);
        if (head == taken) complete = false;
        else ++count;
        taken = head;
      },
      &endsCut);
  if (!read) return false;
  if (endsCut) std::strcpy(owed, kCutLineEnd);
  if (count == 0) return complete;

  ActionEntry loggedEnd{ACTION_END, nullptr, nullptr};
  ActionList logged = &loggedEnd;
  int loggedCount = 0;
  ReadLogLines(
      logPath,
      [&](const LogLine& line) {
        if (line.type != LOG_LINE_ACTION) return;
        const ActionList head = AddAction(logged, line.kind, line.path);
        if (head != logged) ++loggedCount;
        logged = head;
      },
      nullptr);
  MarkRepeatedPaths(taken, count, logged, loggedCount);
  while (logged != &loggedEnd) logged = PopAction(logged);

  for (ActionList* link = &taken; *link != &end;) {
    if ((*link)->kind == -1) *link = PopAction(*link);
    else link = &(*link)->next;
  }
  if (taken != &end) {
    // The oldest taken entry comes to lie on the run's list.
    ActionEntry* oldest = taken;
    while (oldest->next != &end) oldest = oldest->next;
    oldest->next = *list;
    *list = taken;
  }
  return complete;
}

// Appends one line to the open journal, first ending a line a short write
// cut. Returns 1 when the whole line went in.
int WriteLine(int kind, const char* path) {
  char line[sizeof g_journal.owed + PATH_BUFFER_SIZE + 16];
  const std::size_t owed = std::strlen(g_journal.owed);
  std::memcpy(line, g_journal.owed, owed);
  const std::size_t body = FormatLogLine(kind, path, line + owed, sizeof line - owed);
  if (body == 0) return 0;
  const std::size_t length = owed + body;

  const std::size_t written = platform::Current().files->Write(g_journal.file, line, length);
  if (written == length) {
    g_journal.owed[0] = '\0';
    return 1;
  }
  // Short: either part of what was owed went in, or it all did and the new
  // line was cut (or not started).
  if (written < owed) {
    std::memmove(g_journal.owed, g_journal.owed + written, owed - written + 1);
  } else if (written > owed) {
    std::strcpy(g_journal.owed, kCutLineEnd);
  } else {
    g_journal.owed[0] = '\0';
  }
  return 0;
}

// The folder part of path (without its separator) into folder; false when
// path has none.
bool FolderOf(const char* path, char* folder) {
  const char* slash = nullptr;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') slash = c;
  if (!slash) return false;
  const std::size_t length = static_cast<std::size_t>(slash - path);
  if (length >= static_cast<std::size_t>(PATH_BUFFER_SIZE)) return false;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  return true;
}

}  // namespace

int BeginInstallJournal(const char* targetRoot, ActionList* list) {
  g_journal = Journal();
  if (!list || !*list) return 0;
  if (!ComposePath(g_journal.path, PATH_BUFFER_SIZE, targetRoot, "\\", JOURNAL_FILE_NAME)) return 0;
  platform::FileSystem& files = *platform::Current().files;
  platform::FileEntry entry;
  char logPath[PATH_BUFFER_SIZE];
  if (files.FindEntry(g_journal.path, &entry)) {
    // A log set aside by a killed replacement is put back before it is read.
    RecoverSetAsideFiles(g_journal.path);
    if (!ComposePath(logPath, PATH_BUFFER_SIZE, targetRoot, "\\", UNINSTALL_LOG_NAME) ||
        !TakeIn(g_journal.path, logPath, list, g_journal.owed))
      g_journal.keep = true;
  }
  g_journal.file = files.OpenForAppending(g_journal.path);
  if (!g_journal.file) {
    g_journal = Journal();
    return 0;
  }
  return 1;
}

int ReopenInstallJournal(const char* targetRoot) {
  g_journal = Journal();
  if (!ComposePath(g_journal.path, PATH_BUFFER_SIZE, targetRoot, "\\", JOURNAL_FILE_NAME)) return 0;
  // A line a kill cut at the end is ended before the first new one.
  bool endsCut = false;
  if (ReadLogLines(g_journal.path, [](const LogLine&) {}, &endsCut) && endsCut)
    std::strcpy(g_journal.owed, kCutLineEnd);
  g_journal.file = platform::Current().files->OpenForAppending(g_journal.path);
  return g_journal.file ? 1 : 0;
}

int JournalAction(ActionList* list, int kind, const char* path) {
  // Without a list nothing is recorded, so nothing is journaled either.
  if (!list || !*list || !g_journal.file) return 1;
  return WriteLine(kind, path);
}

int JournalTemporary(const char* temporary) {
  if (!g_journal.file) return 1;
  char folder[PATH_BUFFER_SIZE];
  if (!FolderOf(temporary, folder)) return 0;
  if (ComparePathNames(folder, g_journal.temporaryFolder) == 0) return 1;
  if (!WriteLine(ACTION_FILE, temporary)) return 0;
  std::strcpy(g_journal.temporaryFolder, folder);
  return 1;
}

int JournalSetAside(const char* destination) {
  if (!g_journal.file) return 1;
  return WriteLine(JOURNAL_SET_ASIDE, destination);
}

int JournalReplacement(const char* destination, const char* aside) {
  if (!g_journal.file) return -1;
  return WriteLine(JOURNAL_REPLACED, destination) && WriteLine(JOURNAL_KEPT_AS, aside) ? 1 : 0;
}

int JournalReplacementsDone(const char* logPath) {
  if (!g_journal.file) return -1;
  return WriteLine(JOURNAL_RUN_DONE, logPath);
}

int EndInstallJournal(int remove) {
  platform::FileSystem& files = *platform::Current().files;
  const bool wasOpen = g_journal.file != nullptr;
  if (wasOpen) files.Close(g_journal.file);
  int result = 1;
  if (wasOpen && remove && !g_journal.keep && !DeleteFileForced(g_journal.path)) {
    // A journal that outlived its run would be taken in or reversed again,
    // ahead of the log that now lists its lines: it is emptied instead.
    platform::FileHandle* emptied = files.OpenForWriting(g_journal.path);
    result = emptied ? 1 : 0;
    if (emptied) files.Close(emptied);
  }
  g_journal = Journal();
  return result;
}

int RecoverSetAsideFiles(const char* journalPath) {
  int putBack = RecoverKeptFiles(journalPath);
  // The "~PMOLD.TMP" lines, newest on top.
  ActionEntry end{ACTION_END, nullptr, nullptr};
  ActionList lines = &end;
  ReadLogLines(
      journalPath,
      [&](const LogLine& line) {
        if (line.kind == JOURNAL_SET_ASIDE) lines = AddAction(lines, line.kind, line.path);
      },
      nullptr);
  platform::FileSystem& files = *platform::Current().files;
  // The newest line of a folder names the file its set-aside file was;
  // once that is dealt with, older lines of the folder find none.
  for (; lines != &end; lines = PopAction(lines)) {
    char folder[PATH_BUFFER_SIZE];
    char aside[PATH_BUFFER_SIZE];
    if (!FolderOf(lines->path, folder) ||
        !ComposePath(aside, PATH_BUFFER_SIZE, folder, "\\", SET_ASIDE_NAME))
      continue;
    const std::uint32_t asideAttributes = files.GetAttributes(aside);
    if (asideAttributes == platform::FILE_ATTR_MISSING ||
        (asideAttributes & platform::FILE_ATTR_DIRECTORY))
      continue;
    if (files.GetAttributes(lines->path) == platform::FILE_ATTR_MISSING) {
      if (files.MoveFile(aside, lines->path)) ++putBack;
    } else {
      // The new copy took the name: the replacement was done but for this.
      DeleteFileForced(aside);
    }
  }
  return putBack;
}
