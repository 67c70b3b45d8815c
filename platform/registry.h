// Registry service: the operations of ADVAPI32 that the component's
// registration and the installers' stored setting and shell-folder reads use.
// Results are system error codes as Win32 returns them: 0 is success.
#pragma once
#include <cstdint>
#include <utility>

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
inline constexpr long REG_ERROR_INVALID_HANDLE = 6;
inline constexpr long REG_ERROR_INVALID_PARAMETER = 87;
inline constexpr long REG_ERROR_MORE_DATA = 234;
inline constexpr long REG_ERROR_NO_MORE_ITEMS = 259;
inline constexpr long REG_ERROR_KEY_DELETED = 1018;

// Longest key name the registry allows, in characters, terminator excluded.
inline constexpr std::uint32_t REG_MAX_KEY_NAME = 255;

// Every operation that gives out a key sets *out to 0 when it fails.
class Registry {
 public:
  virtual ~Registry() = default;
  // RegCreateKeyExA: non-volatile, full access, empty class; opens an existing
  // key. Missing keys along a multi-level subkey path are created too.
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
  // RegEnumKeyExA: name of the subkey at index; size in characters, in/out
  // (in: the buffer's size with the terminator; out: the name's length).
  // A name that does not fit gives REG_ERROR_MORE_DATA; past the last subkey
  // REG_ERROR_NO_MORE_ITEMS.
  virtual long EnumKey(RegKey key, std::uint32_t index, char* name, std::uint32_t* size) = 0;
  // RegDeleteKeyA: deletes a subkey that has no subkeys of its own (one that
  // has gives REG_ERROR_ACCESS_DENIED, as on Windows NT).
  virtual long DeleteKey(RegKey parent, const char* subkey) = 0;
  // RegCloseKey.
  virtual long CloseKey(RegKey key) = 0;
};

// Owns one open key and closes it through the registry that opened it.
// The predefined roots are never closed.
class CRegistryKey {
 public:
  explicit CRegistryKey(Registry& registry) : m_registry(&registry) {}
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;
  CRegistryKey(CRegistryKey&& other) noexcept
      : m_registry(other.m_registry), m_key(std::exchange(other.m_key, 0)) {}
  CRegistryKey& operator=(CRegistryKey&& other) noexcept {
    if (this != &other) {
      Close();
      m_registry = other.m_registry;
      m_key = std::exchange(other.m_key, 0);
    }
    return *this;
  }
  virtual ~CRegistryKey() { Close(); }

  // Create or open a subkey of parent into this holder (closing what it held).
  virtual long Create(RegKey parent, const char* subkey) {
    Close();
    return m_registry->CreateKey(parent, subkey, &m_key);
  }
  virtual long Open(RegKey parent, const char* subkey, RegAccess access) {
    Close();
    return m_registry->OpenKey(parent, subkey, access, &m_key);
  }
  virtual void Close() {
    if (m_key != 0) m_registry->CloseKey(m_key);
    m_key = 0;
  }

  virtual RegKey Get() const { return m_key; }
  virtual bool IsOpen() const { return m_key != 0; }

 private:
  Registry* m_registry;
  RegKey m_key = 0;
};

}  // namespace platform
