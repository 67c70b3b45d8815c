// Module service: the program's own path, library loading and search, and
// version resources (KERNEL32 and VERSION).
#pragma once
#include <cstdint>
#include "platform/com_types.h"

namespace platform {

// A loaded module; null for none. ModuleHandle of 0 passed to
// GetModulePath means the running program.
using ModuleHandle = void*;

// A registration entry point: DllRegisterServer or DllUnregisterServer.
typedef HRESULT(STDAPICALLTYPE* RegistrationEntry)();

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
};

class Modules {
 public:
  virtual ~Modules() = default;
  // GetModuleFileNameA: the length copied (0 on failure); the text is cut
  // at size - 1 characters and always terminated.
  virtual std::uint32_t GetModulePath(ModuleHandle module, char* buffer, std::uint32_t size) = 0;
  // LoadLibraryA by the path given.
  virtual ModuleHandle LoadLibrary(const char* path) = 0;
  // GetProcAddress of a registration entry point; null when missing.
  virtual RegistrationEntry FindRegistrationEntry(ModuleHandle module, const char* name) = 0;
  virtual void FreeLibrary(ModuleHandle module) = 0;
  // SearchPathA along the standard order for program libraries: the length
  // of the found path, 0 when not found; a result >= size means it did not fit.
  virtual std::uint32_t SearchLibrary(const char* name, const char* extension, char* buffer,
                                      std::uint32_t size) = 0;
  // The file version of a library's version resource (root block, most
  // significant file-version word). False when the resource's size cannot be
  // determined, it cannot be read, or the root block is missing.
  virtual bool GetFileVersion(const char* path, FileVersion* version) = 0;
};

}  // namespace platform
