#include "installer/wizard/stored_target_root.h"

#include <cstring>

#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/registry.h"

namespace {
const char kStartupKey[] = "Software\\Nimbra\\Pagemint\\Startup";
const char kInstallDirValue[] = "InstallDir";
}  // namespace

int LoadStoredTargetRoot(char* target) {
  platform::Registry& registry = *platform::Current().registry;
  platform::CRegistryKey key(registry);
  if (key.Open(platform::REG_ROOT_CURRENT_USER, kStartupKey, platform::RegAccess::QueryValue) != 0)
    return 0;
  char stored[PATH_BUFFER_SIZE];
  std::uint32_t type = 0;
  std::uint32_t size = PATH_BUFFER_SIZE;
  if (registry.QueryValue(key.Get(), kInstallDirValue, &type, stored, &size) != 0 ||
      type != platform::REG_TYPE_SZ)
    return 0;
  // The stored bytes need not end in a zero. Without one inside them the
  // text is terminated after them, and a value that fills the whole buffer
  // without one does not fit a path buffer and is not taken.
  if (!std::memchr(stored, '\0', size)) {
    if (size >= PATH_BUFFER_SIZE) return 0;
    stored[size] = '\0';
  }
  platform::FileEntry entry;
  if (!platform::Current().files->FindEntry(stored, &entry) ||
      entry.attributes != platform::FILE_ATTR_DIRECTORY)
    return 0;
  std::strcpy(target, stored);
  return 1;
}

int StoreTargetRoot(const char* target) {
  platform::Registry& registry = *platform::Current().registry;
  platform::CRegistryKey key(registry);
  if (key.Create(platform::REG_ROOT_CURRENT_USER, kStartupKey) != 0) return 0;
  return registry.SetValue(key.Get(), kInstallDirValue, platform::REG_TYPE_SZ, target,
                           PATH_BUFFER_SIZE) == 0;
}
