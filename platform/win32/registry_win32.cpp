#include "platform/win32/registry_win32.h"

#include <windows.h>

namespace platform::win32 {

namespace {

// The contract's root values are fixed numbers; Windows' predefined handles
// are sign-extended on some targets, so they are mapped by name.
HKEY ToHkey(RegKey key) {
  switch (key) {
    case REG_ROOT_CLASSES: return HKEY_CLASSES_ROOT;
    case REG_ROOT_CURRENT_USER: return HKEY_CURRENT_USER;
    case REG_ROOT_LOCAL_MACHINE: return HKEY_LOCAL_MACHINE;
    default: return reinterpret_cast<HKEY>(key);
  }
}

REGSAM ToSam(RegAccess access) {
  switch (access) {
    case RegAccess::QueryValue: return KEY_QUERY_VALUE;
    case RegAccess::Read: return KEY_READ;
    case RegAccess::All: break;
  }
  return KEY_ALL_ACCESS;
}

}  // namespace

long CWin32Registry::CreateKey(RegKey parent, const char* subkey, RegKey* out) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LONG result = RegCreateKeyExA(ToHkey(parent), subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &key, &disposition);
  *out = result == ERROR_SUCCESS ? reinterpret_cast<RegKey>(key) : 0;
  return result;
}

long CWin32Registry::OpenKey(RegKey parent, const char* subkey, RegAccess access, RegKey* out) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(ToHkey(parent), subkey, 0, ToSam(access), &key);
  *out = result == ERROR_SUCCESS ? reinterpret_cast<RegKey>(key) : 0;
  return result;
}

long CWin32Registry::SetValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                              std::uint32_t size) {
  return RegSetValueExA(ToHkey(key), name, 0, type, static_cast<const BYTE*>(data), size);
}

long CWin32Registry::QueryValue(RegKey key, const char* name, std::uint32_t* type, void* data,
                                std::uint32_t* size) {
  DWORD valueType = 0;
  DWORD valueSize = size != nullptr ? *size : 0;
  const LONG result = RegQueryValueExA(ToHkey(key), name, nullptr, &valueType,
                                       static_cast<BYTE*>(data), size != nullptr ? &valueSize : nullptr);
  if (type != nullptr) *type = valueType;
  if (size != nullptr) *size = valueSize;
  return result;
}

long CWin32Registry::EnumKey(RegKey key, std::uint32_t index, char* name, std::uint32_t* size) {
  DWORD nameSize = *size;
  const LONG result =
      RegEnumKeyExA(ToHkey(key), index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS) *size = nameSize;
  return result;
}

long CWin32Registry::DeleteKey(RegKey parent, const char* subkey) {
  return RegDeleteKeyA(ToHkey(parent), subkey);
}

long CWin32Registry::CloseKey(RegKey key) { return RegCloseKey(ToHkey(key)); }

}  // namespace platform::win32
