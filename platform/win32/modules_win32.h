// The module service on Win32: KERNEL32's module and library calls,
// VERSION's version-resource reads (VERSION.DLL loaded from the system
// folder by full path, never found by name), USER32's LoadStringA and OLE32's
// StringFromCLSID, one call each.
#pragma once
#include "platform/modules.h"

namespace platform::win32 {

class CWin32Modules : public Modules {
 public:
  std::uint32_t GetModulePath(ModuleHandle module, char* buffer, std::uint32_t size) override;
  ModuleHandle LoadLibrary(const char* path) override;
  RegistrationEntry FindRegistrationEntry(ModuleHandle module, const char* name) override;
  void FreeLibrary(ModuleHandle module) override;
  std::uint32_t SearchLibrary(const char* name, const char* extension, char* buffer,
                              std::uint32_t size) override;
  bool GetFileVersion(const char* path, FileVersion* version) override;
  int LoadString(ModuleHandle module, unsigned id, char* buffer, int size) override;
  bool FormatClassId(const GUID& classId, char* buffer, std::uint32_t size) override;
};

}  // namespace platform::win32
