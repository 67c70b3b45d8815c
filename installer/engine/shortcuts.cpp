#include "installer/engine/shortcuts.h"

#include <cstdint>

#include "installer/engine/bounded_path.h"
#include "installer/engine/create_directory_path.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/shell_folders.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace {

// COM on this thread for the life of one link, when it could be initialised.
class ComScope {
 public:
  explicit ComScope(platform::Shell& shell) : m_shell(shell), m_ok(SUCCEEDED(shell.InitializeCom())) {}
  ~ComScope() {
    if (m_ok) m_shell.UninitializeCom();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  platform::Shell& m_shell;
  bool m_ok;
};

// The shell link object and its IPersistFile, released when they go out of scope.
struct LinkObject {
  explicit LinkObject(platform::Shell& s) : shell(s) {}
  ~LinkObject() {
    if (persist) shell.ReleasePersistFile(persist);
    if (link) shell.ReleaseLink(link);
  }
  LinkObject(const LinkObject&) = delete;
  LinkObject& operator=(const LinkObject&) = delete;
  platform::Shell& shell;
  platform::ShellLink link = nullptr;
  platform::PersistFile persist = nullptr;
};

}  // namespace

int CreateShellLink(const char* targetPath, const char* linkPath) {
  platform::Shell& shell = *platform::Current().shell;
  ComScope com(shell);
  HRESULT result;
  {
    LinkObject object(shell);
    result = shell.CreateLink(&object.link);
    if (SUCCEEDED(result)) {
      shell.SetLinkPath(object.link, targetPath);
      result = shell.QueryPersistFile(object.link, &object.persist);
      if (SUCCEEDED(result)) {
        std::uint16_t wide[PATH_BUFFER_SIZE];
        // A link path that does not convert is not saved under a garbled name.
        if (shell.ToWide(linkPath, wide, PATH_BUFFER_SIZE) == 0) return 0;
        result = shell.SavePersistFile(object.persist, wide);
      }
    }
  }
  return SUCCEEDED(result) ? 1 : 0;
}

int CreateShortcut(const char* programFolder, const char* fileName, const char* groupName,
                   const char* shortcutName, ActionList* list) {
  char programs[PATH_BUFFER_SIZE];
  unsigned size = PATH_BUFFER_SIZE;
  // On NT the group belongs to all users of the machine.
  const int found = IsWindowsNT ? ReadCommonShellFolder("Common Programs", programs, &size)
                                : ReadUserShellFolder("Programs", programs, &size);
  if (!found) return 0;

  char group[PATH_BUFFER_SIZE];
  char target[PATH_BUFFER_SIZE];
  char link[PATH_BUFFER_SIZE];
  if (!ComposePath(group, PATH_BUFFER_SIZE, programs, groupName) ||
      !ComposePath(target, PATH_BUFFER_SIZE, programFolder, "\\", fileName) ||
      !ComposePath(link, PATH_BUFFER_SIZE, group, "\\", shortcutName, ".lnk"))
    return 0;
  // The link is recorded; one that cannot be recorded is not made.
  if (list && *list && !IsRecordablePath(link)) return 0;

  if (CreateDirectoryPath(group, nullptr, list) == 0) return 0;
  // A link that an interrupted run made is on the list already, taken over
  // from its journal.
  const bool listed = list && *list && ListHoldsPath(*list, link);
  if (!listed && !JournalAction(list, ACTION_FILE, link)) return 0;
  if (!CreateShellLink(target, link)) return 0;
  if (!listed && !RecordAction(list, ACTION_FILE, link)) {
    DeleteFileForced(link);
    return 0;
  }
  return 1;
}

int ExploreFolder(const char* folder) {
  platform::Current().shell->Execute(nullptr, "explore", folder, nullptr, folder,
                                     platform::SHOW_MIN_NO_ACTIVATE);
  return 1;
}
