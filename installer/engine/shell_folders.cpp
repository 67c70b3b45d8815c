#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/file_operations.h"
#include "installer/engine/wizard_state.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace {

const char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// An open registry key, closed when it goes out of scope.
class OpenKey {
 public:
  OpenKey(platform::RegKey root, const char* subkey)
      : m_registry(*platform::Current().registry) {
    if (m_registry.OpenKey(root, subkey, platform::RegAccess::QueryValue, &m_key) != 0) m_key = 0;
  }
  ~OpenKey() {
    if (m_key) m_registry.CloseKey(m_key);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  platform::RegKey get() const { return m_key; }

 private:
  platform::Registry& m_registry;
  platform::RegKey m_key = 0;
};

int ReadShellFolder(platform::RegKey root, const char* valueName, char* buffer, unsigned* size) {
  if (!buffer || !size || *size == 0) return 0;
  OpenKey key(root, kShellFoldersKey);
  if (!key.get()) return 0;
  const std::uint32_t capacity = *size;
  std::uint32_t bytes = capacity;
  if (platform::Current().registry->QueryValue(key.get(), valueName, nullptr, buffer, &bytes) != 0)
    return 0;
  *size = bytes;
  // The registry does not promise a terminator; without one, the callers
  // would read past the value.
  if (bytes > capacity) return 0;
  if (std::memchr(buffer, '\0', bytes) != nullptr) return 1;
  if (bytes == capacity) return 0;
  buffer[bytes] = '\0';
  return 1;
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
