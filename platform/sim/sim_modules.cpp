#include "platform/sim/sim_modules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace platform::sim {

namespace {

char Fold(char c) {
  return c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Copies text as the Win32 calls do: cut at size - 1 and terminated.
std::uint32_t CopyCut(const std::string& text, char* buffer, std::uint32_t size) {
  if (size == 0) return 0;
  const std::uint32_t length = std::min<std::uint32_t>(static_cast<std::uint32_t>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

}  // namespace

bool CSimModules::PathLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

CSimModules::Library* CSimModules::LibraryByHandle(ModuleHandle module) {
  for (auto& [path, library] : m_libraries)
    if (library.loads > 0 && reinterpret_cast<ModuleHandle>(library.handle) == module) return &library;
  return nullptr;
}

std::uint32_t CSimModules::GetModulePath(ModuleHandle module, char* buffer, std::uint32_t size) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto found = m_modulePaths.find(module);
  if (found == m_modulePaths.end()) {
    if (size != 0) buffer[0] = '\0';
    return 0;
  }
  return CopyCut(found->second, buffer, size);
}

ModuleHandle CSimModules::LoadLibrary(const char* path) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto found = m_libraries.find(path);
  if (found == m_libraries.end()) return nullptr;
  Library& library = found->second;
  // A library keeps its handle while loaded; a fresh load gets a new one.
  if (library.loads++ == 0) {
    library.handle = m_nextHandle;
    m_nextHandle += 0x10000;
  }
  return reinterpret_cast<ModuleHandle>(library.handle);
}

RegistrationEntry CSimModules::FindRegistrationEntry(ModuleHandle module, const char* name) {
  std::lock_guard<std::mutex> guard(m_mutex);
  Library* library = LibraryByHandle(module);
  if (library == nullptr) return nullptr;
  auto found = library->exports.find(name);
  return found != library->exports.end() ? found->second : nullptr;
}

void CSimModules::FreeLibrary(ModuleHandle module) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (Library* library = LibraryByHandle(module)) --library->loads;
}

std::uint32_t CSimModules::SearchLibrary(const char* name, const char* extension, char* buffer,
                                         std::uint32_t size) {
  std::lock_guard<std::mutex> guard(m_mutex);
  std::string fileName = name;
  if (extension != nullptr && fileName.find('.') == std::string::npos) fileName += extension;
  auto found = m_searchResults.find(fileName);
  if (found == m_searchResults.end()) return 0;
  const std::string& path = found->second;
  // Like SearchPathA: a buffer too small gets the size needed, terminator included.
  if (path.size() >= size) return static_cast<std::uint32_t>(path.size() + 1);
  return CopyCut(path, buffer, size);
}

bool CSimModules::GetFileVersion(const char* path, FileVersion* version) {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto found = m_versions.find(path);
  if (found == m_versions.end()) return false;
  *version = found->second;
  return true;
}

int CSimModules::LoadString(ModuleHandle module, unsigned id, char* buffer, int size) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (size <= 0) return 0;
  auto found = m_strings.find({module, id});
  const std::string text = found != m_strings.end() ? found->second : std::string();
  return static_cast<int>(CopyCut(text, buffer, static_cast<std::uint32_t>(size)));
}

bool CSimModules::FormatClassId(const GUID& id, char* buffer, std::uint32_t size) {
  if (size < CLASS_ID_TEXT_SIZE) return false;
  std::snprintf(buffer, size, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
                id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return true;
}

void CSimModules::SetModulePath(ModuleHandle module, const std::string& path) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_modulePaths[module] = path;
}

void CSimModules::SetString(ModuleHandle module, unsigned id, const std::string& text) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_strings[{module, id}] = text;
}

void CSimModules::AddLibrary(const std::string& path) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_libraries[path];
}

void CSimModules::AddExport(const std::string& path, const std::string& name,
                            RegistrationEntry entry) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_libraries[path].exports[name] = entry;
}

int CSimModules::LoadCount(const std::string& path) const {
  std::lock_guard<std::mutex> guard(m_mutex);
  auto found = m_libraries.find(path);
  return found != m_libraries.end() ? found->second.loads : 0;
}

void CSimModules::SetSearchResult(const std::string& fileName, const std::string& path) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_searchResults[fileName] = path;
}

void CSimModules::SetFileVersion(const std::string& path, FileVersion version) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_versions[path] = version;
}

}  // namespace platform::sim
