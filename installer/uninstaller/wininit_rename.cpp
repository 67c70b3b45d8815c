#include "installer/uninstaller/wininit_rename.h"

#include <cstring>
#include <memory>
#include <new>

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace {

const char kSection[] = "[rename]";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when the line from start to end (without its line end) is the
// [rename] section name, blanks around it allowed.
bool IsRenameSection(const char* start, const char* end) {
  while (start < end && IsBlank(*start)) ++start;
  while (end > start && (IsBlank(end[-1]) || end[-1] == '\r')) --end;
  const std::size_t n = sizeof kSection - 1;
  if (static_cast<std::size_t>(end - start) != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = start[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSection[i]) return false;
  }
  return true;
}

// Appends text to out at *used; false when it does not fit.
bool Put(char* out, std::size_t outSize, std::size_t* used, const char* text, std::size_t n) {
  if (n > outSize - *used) return false;
  std::memcpy(out + *used, text, n);
  *used += n;
  return true;
}

}  // namespace

std::size_t AddWininitDeletion(const char* contents, std::size_t length, const char* shortPath,
                               char* out, std::size_t outSize) {
  const std::size_t pathLength = std::strlen(shortPath);
  std::size_t used = 0;
  // Where the [rename] line ends (after its LF), or the end when none.
  const char* end = contents + length;
  const char* insertAt = nullptr;
  for (const char* line = contents; line < end;) {
    const char* lf = static_cast<const char*>(std::memchr(line, '\n', end - line));
    const char* lineEnd = lf ? lf : end;
    if (IsRenameSection(line, lineEnd)) {
      insertAt = lf ? lf + 1 : end;
      break;
    }
    line = lf ? lf + 1 : end;
  }
  if (insertAt) {
    const bool lineEnded = insertAt > contents && insertAt[-1] == '\n';
    if (!Put(out, outSize, &used, contents, insertAt - contents) ||
        (!lineEnded && !Put(out, outSize, &used, "\r\n", 2)) ||
        !Put(out, outSize, &used, "NUL=", 4) ||
        !Put(out, outSize, &used, shortPath, pathLength) ||
        !Put(out, outSize, &used, "\r\n", 2) ||
        !Put(out, outSize, &used, insertAt, end - insertAt))
      return 0;
    return used;
  }
  const bool needsLineEnd = length > 0 && contents[length - 1] != '\n';
  if (!Put(out, outSize, &used, contents, length) ||
      (needsLineEnd && !Put(out, outSize, &used, "\r\n", 2)) ||
      !Put(out, outSize, &used, "[rename]\r\nNUL=", 14) ||
      !Put(out, outSize, &used, shortPath, pathLength) || !Put(out, outSize, &used, "\r\n", 2))
    return 0;
  return used;
}

int ScheduleWininitDeletion(const char* path) {
  platform::FileSystem& files = *platform::Current().files;
  platform::System& system = *platform::Current().system;

  char windows[PATH_BUFFER_SIZE];
  const std::uint32_t windowsLength = system.GetWindowsDirectory(windows, PATH_BUFFER_SIZE);
  if (windowsLength == 0 || windowsLength >= PATH_BUFFER_SIZE) return 0;
  char iniPath[PATH_BUFFER_SIZE];
  if (!ComposePath(iniPath, PATH_BUFFER_SIZE, windows, "\\", "WININIT.INI")) return 0;
  char shortPath[PATH_BUFFER_SIZE];
  const std::uint32_t shortLength = system.GetShortPath(path, shortPath, PATH_BUFFER_SIZE);
  if (shortLength == 0 || shortLength >= PATH_BUFFER_SIZE) return 0;

  // The present contents, kept whole: other programs' pending renames
  // share the file.
  std::unique_ptr<char[]> contents(new (std::nothrow) char[WININIT_MAX_SIZE + 1]);
  if (!contents) return 0;
  std::size_t length = 0;
  platform::FileEntry entry;
  if (files.FindEntry(iniPath, &entry)) {
    platform::FileHandle* in = files.OpenForReading(iniPath);
    if (!in) return 0;
    for (std::size_t n; (n = files.Read(in, contents.get() + length,
                                         WININIT_MAX_SIZE + 1 - length)) != 0;) {
      length += n;
      if (length > WININIT_MAX_SIZE) break;
    }
    files.Close(in);
    if (length > WININIT_MAX_SIZE) return 0;
  }

  const std::size_t outSize = length + shortLength + 32;
  std::unique_ptr<char[]> out(new (std::nothrow) char[outSize]);
  if (!out) return 0;
  const std::size_t outLength =
      AddWininitDeletion(contents.get(), length, shortPath, out.get(), outSize);
  if (outLength == 0) return 0;

  // Where the new text only adds to the end, append it: the bytes that
  // are there are never at risk.
  if (outLength >= length && std::memcmp(out.get(), contents.get(), length) == 0) {
    platform::FileHandle* file = files.OpenForAppending(iniPath);
    if (!file) return 0;
    const std::size_t written = files.Write(file, out.get() + length, outLength - length);
    files.Close(file);
    return written == outLength - length ? 1 : 0;
  }
  // Otherwise write the whole new file beside it first, so that a full
  // disk cannot cost other programs their pending renames.
  char tempPath[PATH_BUFFER_SIZE];
  if (!ComposePath(tempPath, PATH_BUFFER_SIZE, windows, "\\", "WININIT.PM$")) return 0;
  platform::FileHandle* temp = files.OpenForWriting(tempPath);
  if (!temp) return 0;
  const std::size_t written = files.Write(temp, out.get(), outLength);
  files.Close(temp);
  const bool replaced = written == outLength && files.CopyFile(tempPath, iniPath, false);
  files.DeleteFile(tempPath);
  return replaced ? 1 : 0;
}
