// The registry service on Win32: ADVAPI32's Reg*A functions, one call each.
#pragma once
#include "platform/registry.h"

namespace platform::win32 {

class CWin32Registry : public Registry {
 public:
  long CreateKey(RegKey parent, const char* subkey, RegKey* out) override;
  long OpenKey(RegKey parent, const char* subkey, RegAccess access, RegKey* out) override;
  long SetValue(RegKey key, const char* name, std::uint32_t type, const void* data,
                std::uint32_t size) override;
  long QueryValue(RegKey key, const char* name, std::uint32_t* type, void* data,
                  std::uint32_t* size) override;
  long EnumKey(RegKey key, std::uint32_t index, char* name, std::uint32_t* size) override;
  long DeleteKey(RegKey parent, const char* subkey) override;
  long CloseKey(RegKey key) override;
};

}  // namespace platform::win32
