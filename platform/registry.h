// Registry service: the operations of ADVAPI32 that the component's
// registration and the installers' stored setting and shell-folder reads use.
// Results are system error codes as Win32 returns them: 0 is success.
#pragma once
#include <cstdint>

namespace platform {

// An open key. The predefined roots are fixed values; keys that Open or
// Create return are backend handles that must be closed.
using RegKey = std::uintptr_t;
inline constexpr RegKey REG_ROOT_CLASSES = 0x80000000u;       // HKEY_CLASSES_ROOT
inline constexpr RegKey REG_ROOT_CURRENT_USER = 0x80000001u;  // HKEY_CURRENT_USER
inline constexpr RegKey REG_ROOT_LOCAL_MACHINE = 0x80000002u; // HKEY_LOCAL_MACHINE

// Value types as the registry stores them.
inline constexpr std::uint32_t REG_TYPE_SZ = 1;
inline constexpr std::uint32_t REG_TYPE_BINARY = 3;
inline constexpr std::uint32_t REG_TYPE_DWORD = 4;

// Access asked for when opening.
enum class RegAccess { QueryValue, Read, All };

// System error codes the backends report.
inline constexpr long REG_ERROR_FILE_NOT_FOUND = 2;
inline constexpr long REG_ERROR_ACCESS_DENIED = 5;
inline constexpr long REG_ERROR_MORE_DATA = 234;
inline constexpr long REG_ERROR_NO_MORE_ITEMS = 259;

class Registry {
 public:
  virtual ~Registry() = default;
  // RegCreateKeyExA: non-volatile, full access, empty class; opens an existing key.
  virtual long CreateKey(RegKey parent, const char* subkey, RegKey* out) = 0;
  // RegOpenKeyExA.
  virtual long OpenKey(RegKey parent, const char* subkey, RegAccess access, RegKey* out) = 0;
  // RegSetValueExA: name null or "" sets the default value; size in bytes.
  virtual long SetValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                        std::uint32_t size) = 0;
  // RegQueryValueExA: size is in/out in bytes; type may be null. A value
  // larger than *size gives REG_ERROR_MORE_DATA.
  virtual long QueryValue(RegKey key, const char* name, std::uint32_t* type, void* data,
                          std::uint32_t* size) = 0;
  // RegEnumKeyExA: name of the subkey at index; size in characters, in/out.
  virtual long EnumKey(RegKey key, std::uint32_t index, char* name, std::uint32_t* size) = 0;
  // RegDeleteKeyA: deletes a subkey that has no subkeys of its own.
  virtual long DeleteKey(RegKey parent, const char* subkey) = 0;
  // RegCloseKey.
  virtual long CloseKey(RegKey key) = 0;
};

}  // namespace platform
