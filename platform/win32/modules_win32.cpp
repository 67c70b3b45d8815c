#include "platform/win32/modules_win32.h"

#include <windows.h>
#include <objbase.h>

#include <vector>

// <windows.h> maps LoadLibrary and LoadString to their ANSI names, and so
// renames the overriding members too; the system calls below are therefore
// written with their ANSI names and the global scope.

namespace platform::win32 {

namespace {
HMODULE ToHmodule(ModuleHandle module) { return static_cast<HMODULE>(module); }

// Casts a GetProcAddress result to the function type it is known to have,
// through void(*)(), the one function-pointer type a cast to any other is
// allowed from without a warning.
template <typename Function>
Function ProcAddress(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// VERSION.DLL is not one of the system's known DLLs, so a static import of
// it, or LoadLibraryA by its bare name, would find a copy planted beside the
// installer (on a CD or in a download folder) before the system's own. It is
// therefore loaded from the system folder by its full path, and freed again
// when the version has been read.
class CVersionLibrary {
 public:
  typedef DWORD(WINAPI* SizeFunction)(LPCSTR, LPDWORD);
  typedef BOOL(WINAPI* InfoFunction)(LPCSTR, DWORD, DWORD, LPVOID);
  typedef BOOL(WINAPI* QueryFunction)(LPCVOID, LPCSTR, LPVOID*, PUINT);

  CVersionLibrary() {
    static const char kName[] = "\\version.dll";
    char path[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    // 0 is failure; a length that leaves no room for the name means the
    // folder did not fit (or would not with the name).
    if (length == 0 || length + sizeof kName > MAX_PATH) return;
    lstrcpyA(path + length, kName);
    m_module = ::LoadLibraryA(path);
    if (m_module == nullptr) return;
    m_size = ProcAddress<SizeFunction>(m_module, "GetFileVersionInfoSizeA");
    m_info = ProcAddress<InfoFunction>(m_module, "GetFileVersionInfoA");
    m_query = ProcAddress<QueryFunction>(m_module, "VerQueryValueA");
  }
  ~CVersionLibrary() {
    if (m_module != nullptr) ::FreeLibrary(m_module);
  }
  CVersionLibrary(const CVersionLibrary&) = delete;
  CVersionLibrary& operator=(const CVersionLibrary&) = delete;

  bool IsLoaded() const { return m_size != nullptr && m_info != nullptr && m_query != nullptr; }
  DWORD GetFileVersionInfoSize(LPCSTR path, LPDWORD handle) const { return m_size(path, handle); }
  BOOL GetFileVersionInfo(LPCSTR path, DWORD handle, DWORD size, LPVOID data) const {
    return m_info(path, handle, size, data);
  }
  BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) const {
    return m_query(block, subBlock, buffer, length);
  }

 private:
  HMODULE m_module = nullptr;
  SizeFunction m_size = nullptr;
  InfoFunction m_info = nullptr;
  QueryFunction m_query = nullptr;
};
}  // namespace

std::uint32_t CWin32Modules::GetModulePath(ModuleHandle module, char* buffer, std::uint32_t size) {
  if (size == 0) return 0;
  const DWORD length = ::GetModuleFileNameA(ToHmodule(module), buffer, size);
  if (length == 0) {
    buffer[0] = '\0';
    return 0;
  }
  // Windows XP leaves a cut path unterminated.
  if (length >= size) {
    buffer[size - 1] = '\0';
    return size - 1;
  }
  return length;
}

ModuleHandle CWin32Modules::LoadLibrary(const char* path) { return ::LoadLibraryA(path); }

RegistrationEntry CWin32Modules::FindRegistrationEntry(ModuleHandle module, const char* name) {
  // Through void(*)(), the one function-pointer type a cast to any other is
  // allowed from without a warning.
  const auto address = reinterpret_cast<void (*)()>(::GetProcAddress(ToHmodule(module), name));
  return reinterpret_cast<RegistrationEntry>(address);
}

void CWin32Modules::FreeLibrary(ModuleHandle module) { ::FreeLibrary(ToHmodule(module)); }

std::uint32_t CWin32Modules::SearchLibrary(const char* name, const char* extension, char* buffer,
                                           std::uint32_t size) {
  return ::SearchPathA(nullptr, name, extension, size, buffer, nullptr);
}

bool CWin32Modules::GetFileVersion(const char* path, FileVersion* version) {
  CVersionLibrary library;
  if (!library.IsLoaded()) return false;
  DWORD ignored = 0;
  const DWORD size = library.GetFileVersionInfoSize(path, &ignored);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!library.GetFileVersionInfo(path, 0, size, data.data())) return false;
  void* block = nullptr;
  UINT blockSize = 0;
  char root[] = "\\";
  if (!library.VerQueryValue(data.data(), root, &block, &blockSize) || block == nullptr ||
      blockSize < sizeof(VS_FIXEDFILEINFO))
    return false;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  version->major = HIWORD(fixed->dwFileVersionMS);
  version->minor = LOWORD(fixed->dwFileVersionMS);
  return true;
}

int CWin32Modules::LoadString(ModuleHandle module, unsigned id, char* buffer, int size) {
  // A size of 0 would ask LoadStringA for a pointer into the resource instead.
  if (size <= 0) return 0;
  int length = ::LoadStringA(ToHmodule(module), id, buffer, size);
  if (length < 0) length = 0;
  if (length > size - 1) length = size - 1;
  // Not every Windows version terminates the buffer for a missing string.
  buffer[length] = '\0';
  return length;
}

bool CWin32Modules::FormatClassId(const GUID& classId, char* buffer, std::uint32_t size) {
  if (size < CLASS_ID_TEXT_SIZE) return false;
  LPOLESTR text = nullptr;
  if (FAILED(::StringFromCLSID(classId, &text)) || text == nullptr) return false;
  const int written = ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, static_cast<int>(size),
                                            nullptr, nullptr);
  ::CoTaskMemFree(text);
  if (written == 0) buffer[0] = '\0';
  return written != 0;
}

}  // namespace platform::win32
