// File-system service: the KERNEL32 file operations the installers use.
// Paths are ANSI byte strings; "/" and "\" are both separators, letters
// compare without regard to case, and a path without a drive or a leading
// separator is relative to the current folder. Every operation follows the
// Win32 call it names; the contract tests hold both backends to that.
#pragma once
#include <cstddef>
#include <cstdint>
// Member names such as CopyFile keep their ANSI forms on Windows.
#include "platform/windows_types.h"

namespace platform {

// Attribute bits, with the values Win32 uses.
inline constexpr std::uint32_t FILE_ATTR_READONLY = 0x0001;
inline constexpr std::uint32_t FILE_ATTR_HIDDEN = 0x0002;
inline constexpr std::uint32_t FILE_ATTR_SYSTEM = 0x0004;
inline constexpr std::uint32_t FILE_ATTR_DIRECTORY = 0x0010;
inline constexpr std::uint32_t FILE_ATTR_ARCHIVE = 0x0020;
inline constexpr std::uint32_t FILE_ATTR_NORMAL = 0x0080;
inline constexpr std::uint32_t FILE_ATTR_TEMPORARY = 0x0100;
// A symbolic link or junction (NT 5 and later; Wine reports a Unix symbolic
// link so): what it names lies elsewhere.
inline constexpr std::uint32_t FILE_ATTR_REPARSE_POINT = 0x0400;
// What GetAttributes gives when nothing of the name is there.
inline constexpr std::uint32_t FILE_ATTR_MISSING = 0xFFFFFFFF;

// Whether Windows refuses to overwrite an existing file with these attributes
// by a copy of a file with the source's: the copy opens the destination with
// CREATE_ALWAYS and the source's attributes, which fails with access denied
// on a hidden or system file unless the new attributes carry the same bit.
inline bool OverwriteDenied(std::uint32_t sourceAttributes, std::uint32_t destinationAttributes) {
  const std::uint32_t guarded = destinationAttributes & (FILE_ATTR_HIDDEN | FILE_ATTR_SYSTEM);
  return (sourceAttributes & guarded) != guarded;
}

// A last-write time in 100 ns units since 1601 (a FILETIME as one number).
using FileTime = std::uint64_t;

// What a directory-entry lookup (FindFirstFileA + FindClose) reports.
struct FileEntry {
  std::uint32_t attributes = 0;  // FILE_ATTR_NORMAL alone when no other bit is set
  FileTime lastWriteTime = 0;
  std::uint64_t size = 0;
};

// An open file; null for none.
struct FileHandle;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // FindFirstFileA + FindClose on the exact path: true and the entry when
  // something of that name is there. A path with a wildcard ("*", "?"), a
  // trailing separator or naming a drive's root finds nothing.
  virtual bool FindEntry(const char* path, FileEntry* entry) = 0;
  // GetFileAttributesA: the attributes of what the path names (FILE_ATTR_NORMAL
  // alone when no other bit is set), or FILE_ATTR_MISSING. The cheap test of
  // whether a name is taken: it reads no folder listing. Unlike FindEntry it
  // finds a folder by a path with a trailing separator, and a drive's root.
  virtual std::uint32_t GetAttributes(const char* path) = 0;
  // CopyFileA: copies contents, attributes and last-write time. Fails when
  // the source is missing or a folder, the destination's folder is missing,
  // or the destination exists and failIfExists is set, or it is a folder,
  // read-only, in use, or hidden or system where the source is not
  // (OverwriteDenied).
  virtual bool CopyFile(const char* source, const char* destination, bool failIfExists) = 0;
  // MoveFileA of a file within its folder's volume: the file takes the new
  // name with its contents, attributes and times. Fails when the source is
  // missing, a folder or in use (under Wine a source held open moves all the
  // same; the installers move only their own temporary copies), or the
  // destination exists or its folder is missing. A read-only source moves.
  virtual bool MoveFile(const char* source, const char* destination) = 0;
  // MoveFileExA(MOVEFILE_REPLACE_EXISTING): as MoveFile, but an existing
  // destination file is replaced in one step. Fails as well when that file
  // is read-only, held open or a folder, and always on a system without the
  // call (Windows 95 and 98 have only a stub).
  virtual bool MoveFileReplacing(const char* source, const char* destination) = 0;
  // Whether the system has the replacing rename at all (Windows NT: yes;
  // Windows 95 and 98 export MoveFileExA only as a stub that fails).
  virtual bool HasReplacingMove() = 0;
  // SetFileAttributesA (0 clears every attribute but the folder bit).
  virtual bool SetAttributes(const char* path, std::uint32_t attributes) = 0;
  // SetFileTime of the last-write time (the file opened for writing).
  virtual bool SetLastWriteTime(const char* path, FileTime time) = 0;
  // DeleteFileA: fails on a read-only file, a folder or a file in use.
  virtual bool DeleteFile(const char* path) = 0;
  // CreateDirectoryA with no security attributes: fails when the name
  // exists or the parent folder does not.
  virtual bool CreateDirectory(const char* path) = 0;
  // RemoveDirectoryA: fails on a folder that is not empty.
  virtual bool RemoveDirectory(const char* path) = 0;

  // Byte files: open an existing file for reading, sharing reads with other
  // readers (FILE_SHARE_READ); open for appending, creating it when missing;
  // open for writing, emptying it or creating it, both sharing nothing. A file
  // open for reading cannot be written, overwritten or deleted. All give null
  // on failure.
  virtual FileHandle* OpenForReading(const char* path) = 0;
  virtual FileHandle* OpenForAppending(const char* path) = 0;
  virtual FileHandle* OpenForWriting(const char* path) = 0;
  // Read: up to size bytes, returns the count (0 at the end).
  virtual std::size_t Read(FileHandle* file, void* buffer, std::size_t size) = 0;
  // Write: returns the count written.
  virtual std::size_t Write(FileHandle* file, const void* data, std::size_t size) = 0;
  virtual void Close(FileHandle* file) = 0;
};

}  // namespace platform
