#include "installer/engine/action_list.h"

#include "installer/engine/log_lines.h"

#include <cstring>
#include <new>

// What cannot go into the uninstall log as a line that reads back the same
// (a line break, a relative path, a character no name holds) is never
// recorded, so that nothing is made that the log could not name.
int IsRecordablePath(const char* path) { return IsLoggablePath(path); }

ActionList AddAction(ActionList list, int kind, const char* path) {
  if (!list || !IsRecordablePath(path)) return list;
  const std::size_t size = std::strlen(path) + 1;
  char* copy = new (std::nothrow) char[size];
  if (!copy) return list;
  ActionEntry* entry = new (std::nothrow) ActionEntry;
  if (!entry) {
    delete[] copy;
    return list;
  }
  std::memcpy(copy, path, size);
  entry->kind = kind;
  entry->path = copy;
  entry->next = list;
  return entry;
}

ActionList PopAction(ActionList entry) {
  if (!entry) return nullptr;
  ActionList next = entry->next;
  delete[] entry->path;
  delete entry;
  return next;
}

int ComparePathNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a == '/' ? '\\' : *a;
    char y = *b == '/' ? '\\' : *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    if (x == '\0') return 0;
  }
}

int ListHoldsPath(ActionList list, const char* path) {
  for (ActionList e = list; e && e->kind != ACTION_END; e = e->next)
    if (e->path && ComparePathNames(e->path, path) == 0) return 1;
  return 0;
}

int RecordAction(ActionList* list, int kind, const char* path) {
  if (!list || !*list) return 1;
  ActionList head = AddAction(*list, kind, path);
  if (head == *list) return 0;
  *list = head;
  return 1;
}
