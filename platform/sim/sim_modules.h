// The simulated module service: module paths and string resources that a
// test sets, libraries by path whose exports are functions the test
// supplies, the answer of the library search, and version resources as data.
#pragma once
#include <map>
#include <mutex>
#include <string>

#include "platform/modules.h"

namespace platform::sim {

class CSimModules : public Modules {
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

  // Test controls. Paths compare case-insensitively with "/" and "\" alike.

  // The path GetModulePath reports for module (null: the running program).
  virtual void SetModulePath(ModuleHandle module, const std::string& path);
  // A string resource of module.
  virtual void SetString(ModuleHandle module, unsigned id, const std::string& text);
  // A library file that LoadLibrary can load; an export is added per call.
  // A library added without exports loads but has none.
  virtual void AddLibrary(const std::string& path);
  virtual void AddExport(const std::string& path, const std::string& name, RegistrationEntry entry);
  // How often the library at path is loaded now (LoadLibrary minus FreeLibrary).
  virtual int LoadCount(const std::string& path) const;
  // The library search finds the file name (name, with extension when the
  // name has none) at path.
  virtual void SetSearchResult(const std::string& fileName, const std::string& path);
  // The version resource of the file at path; files without one have none.
  virtual void SetFileVersion(const std::string& path, FileVersion version);

 private:
  struct PathLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  struct Library {
    std::map<std::string, RegistrationEntry> exports;
    int loads = 0;
    std::uintptr_t handle = 0;
  };

  Library* LibraryByHandle(ModuleHandle module);

  mutable std::mutex m_mutex;
  std::map<ModuleHandle, std::string> m_modulePaths;
  std::map<std::pair<ModuleHandle, unsigned>, std::string> m_strings;
  std::map<std::string, Library, PathLess> m_libraries;
  std::map<std::string, std::string, PathLess> m_searchResults;
  std::map<std::string, FileVersion, PathLess> m_versions;
  std::uintptr_t m_nextHandle = 0x10000000;
};

}  // namespace platform::sim
