#include "platform/win32/file_system_win32.h"

#include <cstring>

#include "platform/win32/win32_handles.h"

namespace platform {
// An open file.
struct FileHandle {
  HANDLE handle;
};
}  // namespace platform

namespace platform::win32 {

namespace {

FileTime FromFileTime(const FILETIME& t) {
  return (static_cast<FileTime>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

FILETIME ToFileTime(FileTime t) {
  FILETIME f;
  f.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  f.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return f;
}

FileHandle* Wrap(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return new FileHandle{h};
}

}  // namespace

bool CWin32FileSystem::FindEntry(const char* path, FileEntry* entry) {
  // A lookup of one exact name: a pattern would find some other entry.
  if (!path || std::strpbrk(path, "*?")) return false;
  WIN32_FIND_DATAA data;
  UniqueFindHandle find(FindFirstFileA(path, &data));
  if (!find.valid()) return false;
  if (entry) {
    entry->attributes = data.dwFileAttributes;
    entry->lastWriteTime = FromFileTime(data.ftLastWriteTime);
    entry->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  return true;
}

std::uint32_t CWin32FileSystem::GetAttributes(const char* path) {
  return GetFileAttributesA(path);
}

bool CWin32FileSystem::CopyFile(const char* source, const char* destination, bool failIfExists) {
  // Windows refuses to overwrite a read-only file, and a hidden or system
  // one unless the source has the same bit; Wine overwrites them. The rules
  // are checked here so that both give what Windows gives.
  const DWORD existing = GetFileAttributesA(destination);
  if (!failIfExists && existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
    const DWORD from = GetFileAttributesA(source);
    if ((existing & FILE_ATTRIBUTE_READONLY) ||
        (from != INVALID_FILE_ATTRIBUTES && OverwriteDenied(from, existing))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  return ::CopyFileA(source, destination, failIfExists ? TRUE : FALSE) != FALSE;
}

namespace {

// Windows replaces no file that another handle holds open without delete
// sharing (a reader, a loaded DLL); Wine replaces it. An open for writing
// that shares reading and writing fails against such a handle on both, so
// it is the probe that makes both give what Windows gives.
bool HeldOpen(const char* path) {
  const HANDLE probe = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool CWin32FileSystem::MoveFile(const char* source, const char* destination) {
  return ::MoveFileA(source, destination) != FALSE;
}

bool CWin32FileSystem::MoveFileReplacing(const char* source, const char* destination) {
  // Looked up at run time: the programs must load on systems whose KERNEL32
  // lacks the export, and Windows 95 and 98 export only a stub that fails
  // with ERROR_CALL_NOT_IMPLEMENTED.
  typedef BOOL(WINAPI * MoveFileExProc)(LPCSTR, LPCSTR, DWORD);
  const MoveFileExProc moveFileEx = reinterpret_cast<MoveFileExProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), "MoveFileExA")));
  if (!moveFileEx) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
  }
  // Windows does not replace a read-only file; Wine does.
  const DWORD existing = GetFileAttributesA(destination);
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (HeldOpen(destination)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  return moveFileEx(source, destination, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool CWin32FileSystem::HasReplacingMove() {
  // Windows 95 and 98 have only the stub.
  OSVERSIONINFOA version;
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), "MoveFileExA") != nullptr;
}

bool CWin32FileSystem::SetAttributes(const char* path, std::uint32_t attributes) {
  return ::SetFileAttributesA(path, attributes) != FALSE;
}

bool CWin32FileSystem::SetLastWriteTime(const char* path, FileTime time) {
  UniqueFileHandle file(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  const FILETIME t = ToFileTime(time);
  return SetFileTime(file.get(), nullptr, nullptr, &t) != FALSE;
}

bool CWin32FileSystem::DeleteFile(const char* path) { return ::DeleteFileA(path) != FALSE; }

bool CWin32FileSystem::CreateDirectory(const char* path) {
  return ::CreateDirectoryA(path, nullptr) != FALSE;
}

bool CWin32FileSystem::RemoveDirectory(const char* path) {
  return ::RemoveDirectoryA(path) != FALSE;
}

FileHandle* CWin32FileSystem::OpenForReading(const char* path) {
  // Another program reading the file (a viewer of the licence) does not stop us.
  return Wrap(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle* CWin32FileSystem::OpenForAppending(const char* path) {
  // Shared with no one, so nothing else moves the end: one seek at the
  // start serves every later write.
  const HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE &&
      SetFilePointer(file, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    CloseHandle(file);
    return nullptr;
  }
  return Wrap(file);
}

FileHandle* CWin32FileSystem::OpenForWriting(const char* path) {
  return Wrap(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
}

std::size_t CWin32FileSystem::Read(FileHandle* file, void* buffer, std::size_t size) {
  if (!file) return 0;
  DWORD read = 0;
  if (!ReadFile(file->handle, buffer, static_cast<DWORD>(size), &read, nullptr)) return 0;
  return read;
}

std::size_t CWin32FileSystem::Write(FileHandle* file, const void* data, std::size_t size) {
  if (!file) return 0;
  DWORD written = 0;
  if (!WriteFile(file->handle, data, static_cast<DWORD>(size), &written, nullptr)) return 0;
  return written;
}

void CWin32FileSystem::Close(FileHandle* file) {
  if (!file) return;
  CloseHandle(file->handle);
  delete file;
}

}  // namespace platform::win32
