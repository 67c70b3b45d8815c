#include "installer/engine/install_journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "installer/engine/bounded_path.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// Ends a line that a kill or a full disk cut, so that it names nothing.
const char kCutLineEnd[] = "|\r\n";

struct Journal {
  ActionList* list = nullptr;  // the journaled list; null when not journaling
  platform::FileHandle* file = nullptr;
  char path[PATH_BUFFER_SIZE] = "";
  // What is still owed to end a cut line (a tail of kCutLineEnd).
  char owed[sizeof kCutLineEnd] = "";
  // An old journal whose entries could not all be taken in must stay.
  bool keep = false;
};
Journal g_journal;

bool StillThere(int kind, const char* path) {
  platform::FileEntry entry;
  if (!platform::Current().files->FindEntry(path, &entry)) return false;
  const bool folder = (entry.attributes & platform::FILE_ATTR_DIRECTORY) != 0;
  return kind == ACTION_DIRECTORY ? folder : !folder;
}

// One line without its CR LF: "<kind 1-4> <path>". Returns the kind, or 0.
int ParseLine(const char* line, const char** path) {
  if (line[0] < '1' || line[0] > '4' || line[1] != ' ' || line[2] == '\0') return 0;
  if (std::strchr(line, '\r')) return 0;
  *path = line + 2;
  return line[0] - '0';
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

// Calls onLine(kind, path) for every action line of the file at path that
// ends in CR LF; a line too long for a path buffer was never written by an
// install. *endsCut tells whether the file ends inside a line. Returns false
// when the file cannot be read.
template <typename OnLine>
bool ReadActionLines(const char* path, OnLine onLine, bool* endsCut) {
  platform::FileSystem& files = *platform::Current().files;
  platform::FileHandle* file = files.OpenForReading(path);
  if (!file) return false;
  char line[PATH_BUFFER_SIZE + 4];
  std::size_t length = 0;
  bool overlong = false;
  char last = '\n';
  char chunk[4096];
  for (std::size_t n; (n = files.Read(file, chunk, sizeof chunk)) > 0;) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      last = c;
      if (c != '\n') {
        if (length + 1 < sizeof line) line[length++] = c;
        else overlong = true;
        continue;
      }
      const bool crlf = length > 0 && line[length - 1] == '\r';
      line[crlf ? length - 1 : length] = '\0';
      const char* entryPath = nullptr;
      const int kind = crlf && !overlong ? ParseLine(line, &entryPath) : 0;
      if (kind != 0) onLine(kind, entryPath);
      length = 0;
      overlong = false;
    }
  }
  files.Close(file);
  if (endsCut) *endsCut = last != '\n';
  return true;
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
  const bool read = ReadActionLines(
      journalPath,
      [&](int kind, const char* path) {
        if (!StillThere(kind, path)) return;
        const ActionList head = AddAction(taken, kind, path);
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
  ReadActionLines(
      logPath,
      [&](int kind, const char* path) {
        const ActionList head = AddAction(logged, kind, path);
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

}  // namespace

int BeginInstallJournal(const char* targetRoot, ActionList* list) {
  g_journal = Journal();
  if (!list || !*list) return 0;
  if (!ComposePath(g_journal.path, PATH_BUFFER_SIZE, targetRoot, "\\", JOURNAL_FILE_NAME)) return 0;
  platform::FileSystem& files = *platform::Current().files;
  platform::FileEntry entry;
  char logPath[PATH_BUFFER_SIZE];
  if (files.FindEntry(g_journal.path, &entry) &&
      (!ComposePath(logPath, PATH_BUFFER_SIZE, targetRoot, "\\", "PM.UNI") ||
       !TakeIn(g_journal.path, logPath, list, g_journal.owed)))
    g_journal.keep = true;
  g_journal.file = files.OpenForAppending(g_journal.path);
  if (!g_journal.file) {
    g_journal = Journal();
    return 0;
  }
  g_journal.list = list;
  return 1;
}

int JournalAction(ActionList* list, int kind, const char* path) {
  if (!list || !*list || list != g_journal.list || !g_journal.file) return 1;
  if (!IsRecordablePath(path)) return 0;
  char line[sizeof g_journal.owed + PATH_BUFFER_SIZE + 16];
  const int length = std::snprintf(line, sizeof line, "%s%d %s\r\n", g_journal.owed, kind, path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof line) return 0;

  const std::size_t written =
      platform::Current().files->Write(g_journal.file, line, static_cast<std::size_t>(length));
  if (written == static_cast<std::size_t>(length)) {
    g_journal.owed[0] = '\0';
    return 1;
  }
  // Short: either part of what was owed went in, or it all did and the new
  // line was cut (or not started).
  const std::size_t owed = std::strlen(g_journal.owed);
  if (written < owed) {
    std::memmove(g_journal.owed, g_journal.owed + written, owed - written + 1);
  } else if (written > owed) {
    std::strcpy(g_journal.owed, kCutLineEnd);
  } else {
    g_journal.owed[0] = '\0';
  }
  return 0;
}

int EndInstallJournal(int remove) {
  platform::FileSystem& files = *platform::Current().files;
  const bool wasOpen = g_journal.file != nullptr;
  if (wasOpen) files.Close(g_journal.file);
  int result = 1;
  if (wasOpen && remove && !g_journal.keep) result = DeleteFileForced(g_journal.path);
  g_journal = Journal();
  return result;
}
