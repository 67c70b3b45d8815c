#include "installer/engine/shell_folders.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace {

const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

int ReadShellFolder(platform::RegKey root, const char* valueName, char* buffer, unsigned* size) {
  if (!buffer || !size || *size == 0) return 0;
  platform::Registry& registry = *platform::Current().registry;
  platform::CRegistryKey key(registry);
  if (key.Open(root, kShellFoldersKey, platform::RegAccess::QueryValue) != 0) return 0;
  const std::uint32_t capacity = *size;
  std::uint32_t bytes = capacity;
  if (registry.QueryValue(key.Get(), valueName, nullptr, buffer, &bytes) != 0)
    return 0;
  *size = bytes;
  // The registry does not promise a terminator; without one, the callers
  // would read past the value.
  if (bytes > capacity) return 0;
  if (std::memchr(buffer, '\0', bytes) == nullptr) {
    if (bytes == capacity) return 0;
    buffer[bytes] = '\0';
  }
  // An empty value names no folder; taken as one, the fonts or the
  // start-menu group would land in the root of the current drive.
  return buffer[0] != '\0' ? 1 : 0;
}

}  // namespace

int ReadUserShellFolder(const char* valueName, char* buffer, unsigned* size) {
  return ReadShellFolder(platform::REG_ROOT_CURRENT_USER, valueName, buffer, size);
}

int ReadCommonShellFolder(const char* valueName, char* buffer, unsigned* size) {
  return ReadShellFolder(platform::REG_ROOT_LOCAL_MACHINE, valueName, buffer, size);
}

int GetFontFolder(char* buffer) {
  unsigned size = PATH_BUFFER_SIZE;
  if (ReadUserShellFolder("Fonts", buffer, &size)) return 1;
  char windows[PATH_BUFFER_SIZE];
  const std::uint32_t length =
      platform::Current().system->GetWindowsDirectory(windows, PATH_BUFFER_SIZE);
  if (length == 0 || length >= static_cast<std::uint32_t>(PATH_BUFFER_SIZE)) return 0;
  return ComposePath(buffer, PATH_BUFFER_SIZE, windows, "\\Fonts");
}
