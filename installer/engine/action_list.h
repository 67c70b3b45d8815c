// The action list: a stack of what the install created, newest first, that
// the undo reverses and the uninstall log records.
#pragma once

// Kinds of ActionEntry.
inline constexpr int ACTION_END = 0;        // the oldest entry, without a path
inline constexpr int ACTION_FILE = 1;       // a file the install created
inline constexpr int ACTION_DIRECTORY = 2;  // a directory level the install created
inline constexpr int ACTION_FONT = 3;       // a font installed into the fonts folder
inline constexpr int ACTION_DLL = 4;        // a DLL copied where none was, and registered

struct ActionEntry {
  int kind;           // one of the ACTION_ kinds
  char* path;         // full path of what was created; a heap copy owned by the entry
  ActionEntry* next;  // the entry recorded before this one
};

// Pointer to the newest entry; the oldest is an ACTION_END entry that the
// install run owns. A null ActionList means there is no list.
typedef ActionEntry* ActionList;

// Returns the new head: an entry with a copy of path in front of list.
// Returns list unchanged when there is no list, when path cannot be
// recorded (IsRecordablePath) or when memory runs out.
ActionList AddAction(ActionList list, int kind, const char* path);

// Frees entry and its path copy; returns its next (null for no entry).
ActionList PopAction(ActionList entry);

// 1 when path can go into the uninstall log as a line that reads back the
// same (IsLoggablePath: a full path without line breaks or characters no
// Windows name holds), else 0.
int IsRecordablePath(const char* path);

// Compares two paths as Windows compares names: letters without regard to
// case, "/" and "\" alike. Returns <0, 0 or >0.
int ComparePathNames(const char* a, const char* b);

// 1 when an entry of list (down to its ACTION_END entry) names path, else 0.
int ListHoldsPath(ActionList list, const char* path);

// Prepends (kind, path) to the list variable *list. Returns 1 when it was
// recorded or when there is no list (list null or *list null), 0 when it
// could not be recorded; the callers then take back what they created.
int RecordAction(ActionList* list, int kind, const char* path);
