#include "installer/engine/create_directory_path.h"

#include <cstring>

#include "installer/engine/install_journal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A drive's root ("C:", "C:\", "\"): there is nothing to create.
bool IsRoot(const char* path, std::size_t length) {
  if (length >= 2 && path[1] == ':') return length == 2 || (length == 3 && IsSeparator(path[2]));
  return length == 1 && IsSeparator(path[0]);
}

// Creates the folder named by the first `length` characters of path (held
// in a buffer of PATH_BUFFER_SIZE) and records it. A missing level is
// journaled before it is made, so that a kill just after leaves it listed;
// a level that is there is not ours and is left alone. A level that cannot
// be recorded is removed again, so that nothing unrecorded stays behind.
bool CreateLevel(char* path, std::size_t length, ActionList* list) {
  if (IsRoot(path, length)) return false;
  platform::FileSystem& files = *platform::Current().files;
  const char saved = path[length];
  path[length] = '\0';
  platform::FileEntry entry;
  bool made = !files.FindEntry(path, &entry) && JournalAction(list, ACTION_DIRECTORY, path) &&
              files.CreateDirectory(path);
  if (made && !RecordAction(list, ACTION_DIRECTORY, path)) {
    files.RemoveDirectory(path);
    made = false;
  }
  path[length] = saved;
  return made;
}

// The length of path without its trailing separators. "C:\New\" names
// the folder "C:\New", which a lookup finds only without the separator. The
// separator of a root ("C:\", "\") is kept: without it the path would name
// another folder.
std::size_t WithoutTrailingSeparators(const char* path, std::size_t length) {
  while (length > 1 && IsSeparator(path[length - 1]) && path[length - 2] != ':') --length;
  return length;
}

}  // namespace

int CreateDirectoryPath(const char* path, void* /*security*/, ActionList* list) {
  if (!path) return 0;
  std::size_t length = std::strlen(path);
  // The levels are cut from one 300-character buffer; a longer path is
  // refused before anything is created.
  if (length >= static_cast<std::size_t>(PATH_BUFFER_SIZE)) return 0;
  const bool recording = list && *list;
  if (recording && !IsRecordablePath(path)) return 0;

  char buffer[PATH_BUFFER_SIZE];
  length = WithoutTrailingSeparators(path, length);
  std::memcpy(buffer, path, length);
  buffer[length] = '\0';

  platform::FileSystem& files = *platform::Current().files;
  platform::FileEntry entry;
  if (files.FindEntry(buffer, &entry))
    return (entry.attributes & platform::FILE_ATTR_DIRECTORY) ? -1 : 0;

  if (CreateLevel(buffer, length, list)) return 1;
  if (length <= 1) return 0;

  // The deepest level that can be made: its parent exists.
  std::size_t p = length - 1;
  for (; p >= 1; --p) {
    if (IsSeparator(buffer[p]) && CreateLevel(buffer, p, list)) break;
  }
  if (p == 0) return 0;

  // Then every level below it, down to the whole path.
  for (std::size_t q = p + 1; q <= length; ++q) {
    if (q == length || IsSeparator(buffer[q])) {
      if (!CreateLevel(buffer, q, list)) return 0;
    }
  }
  return 1;
}
