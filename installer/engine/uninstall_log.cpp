#include "installer/engine/uninstall_log.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/log_lines.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_copy.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// The log file, closed when it goes out of scope.
class AppendFile {
 public:
  explicit AppendFile(const char* path)
      : m_files(*platform::Current().files), m_file(m_files.OpenForAppending(path)) {}
  ~AppendFile() {
    if (m_file) m_files.Close(m_file);
  }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  bool IsOpen() const { return m_file != nullptr; }
  // Remembers a short write (a full disk), so the caller can report that the
  // log is not complete instead of telling the user it was written.
  void Write(const char* text) {
    const std::size_t length = std::strlen(text);
    if (m_files.Write(m_file, text, length) != length) m_failed = true;
  }
  bool Failed() const { return m_failed; }

 private:
  platform::FileSystem& m_files;
  platform::FileHandle* m_file;
  bool m_failed = false;
};

// UnInstall.exe reads DOS text lines.
const char kLineEnd[] = "\r\n";

}  // namespace

int WriteUninstallLog(const char* targetRoot, ActionList* list) {
  if (!list || !*list) return 0;
  char path[PATH_BUFFER_SIZE];
  char temporary[PATH_BUFFER_SIZE];
  if (!ComposePath(path, PATH_BUFFER_SIZE, targetRoot, "\\", UNINSTALL_LOG_NAME)) return 0;

  // The section is appended to a copy of the log, which takes the log's
  // place only when complete: a full disk or a kill leaves the earlier
  // sections as they were, and never a cut line.
  platform::FileSystem& files = *platform::Current().files;
  platform::FileEntry entry;
  const bool existed = files.FindEntry(path, &entry);
  if (existed) {
    if (!CopyToTemporary(path, targetRoot, temporary)) return 0;
  } else if (!ComposePath(temporary, PATH_BUFFER_SIZE, targetRoot, "\\", TEMPORARY_COPY_NAME)) {
    return 0;
  } else {
    RemoveLeftoverTemporaries(targetRoot);
    if (!JournalTemporary(temporary)) return 0;
  }
  bool failed = false;
  {
    AppendFile log(temporary);
    if (!log.IsOpen()) {
      if (existed) DeleteFileForced(temporary);
      return 0;
    }
    log.Write(UNINSTALL_SECTION_HEADER);
    log.Write(kLineEnd);
    bool unwritable = false;
    while (*list && (*list)->kind != ACTION_END) {
      char line[PATH_BUFFER_SIZE + 16];
      // The list holds only paths a line can carry; one that could not be
      // written would be lost in silence.
      if (FormatLogLine((*list)->kind, (*list)->path, line, sizeof line) != 0) log.Write(line);
      else unwritable = true;
      *list = PopAction(*list);
    }
    failed = log.Failed() || unwritable;
  }
  if (failed) {
    DeleteFileForced(temporary);
    return 0;
  }
  return PutTemporaryInPlace(temporary, targetRoot, path, existed ? 1 : 0);
}
