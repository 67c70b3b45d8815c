#include "shadow/component/server/key_tree.h"

#include "platform/platform.h"

using namespace platform;

long DeleteKeyTree(RegKey parent, const char* subkey) {
  Registry& registry = *Current().registry;
  CRegistryKey key(registry);
  if (long error = key.Open(parent, subkey, RegAccess::All)) return error;
  char name[REG_MAX_KEY_NAME + 1];
  for (;;) {
    std::uint32_t size = sizeof name;
    const long result = registry.EnumKey(key.Get(), 0, name, &size);
    if (result == REG_ERROR_NO_MORE_ITEMS) break;
    if (result != 0) return result;
    if (long error = DeleteKeyTree(key.Get(), name)) return error;
  }
  key.Close();
  return registry.DeleteKey(parent, subkey);
}
