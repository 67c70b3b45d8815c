// File-system service: the KERNEL32 file operations the installers use.
// Paths are ANSI byte strings; "/" and "\" are both separators.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Attribute bits, with the values Win32 uses.
inline constexpr std::uint32_t FILE_ATTR_READONLY = 0x0001;
inline constexpr std::uint32_t FILE_ATTR_HIDDEN = 0x0002;
inline constexpr std::uint32_t FILE_ATTR_SYSTEM = 0x0004;
inline constexpr std::uint32_t FILE_ATTR_DIRECTORY = 0x0010;
inline constexpr std::uint32_t FILE_ATTR_ARCHIVE = 0x0020;
inline constexpr std::uint32_t FILE_ATTR_NORMAL = 0x0080;
inline constexpr std::uint32_t FILE_ATTR_TEMPORARY = 0x0100;

// A last-write time in 100 ns units since 1601 (a FILETIME as one number).
using FileTime = std::uint64_t;

// What a directory-entry lookup (FindFirstFileA + FindClose) reports.
struct FileEntry {
  std::uint32_t attributes = 0;
  FileTime lastWriteTime = 0;
  std::uint64_t size = 0;
};

// An open file; null for none.
struct FileHandle;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // FindFirstFileA on the exact path: true and the entry when something is there.
  virtual bool FindEntry(const char* path, FileEntry* entry) = 0;
  // CopyFileA.
  virtual bool CopyFile(const char* source, const char* destination, bool failIfExists) = 0;
  // SetFileAttributesA (0 clears every attribute).
  virtual bool SetAttributes(const char* path, std::uint32_t attributes) = 0;
  virtual bool DeleteFile(const char* path) = 0;
  // CreateDirectoryA with no security attributes.
  virtual bool CreateDirectory(const char* path) = 0;
  virtual bool RemoveDirectory(const char* path) = 0;

  // Byte files: open an existing file for reading; open for appending,
  // creating it when missing. Both give null on failure.
  virtual FileHandle* OpenForReading(const char* path) = 0;
  virtual FileHandle* OpenForAppending(const char* path) = 0;
  // Read: up to size bytes, returns the count (0 at the end).
  virtual std::size_t Read(FileHandle* file, void* buffer, std::size_t size) = 0;
  // Write: returns the count written.
  virtual std::size_t Write(FileHandle* file, const void* data, std::size_t size) = 0;
  virtual void Close(FileHandle* file) = 0;
};

}  // namespace platform
