// The Win32 file-system service: KERNEL32 calls, one per operation.
#pragma once
#include "platform/file_system.h"

namespace platform::win32 {

class CWin32FileSystem : public FileSystem {
 public:
  bool FindEntry(const char* path, FileEntry* entry) override;
  std::uint32_t GetAttributes(const char* path) override;
  bool CopyFile(const char* source, const char* destination, bool failIfExists) override;
  bool MoveFile(const char* source, const char* destination) override;
  bool MoveFileReplacing(const char* source, const char* destination) override;
  bool HasReplacingMove() override;
  bool SetAttributes(const char* path, std::uint32_t attributes) override;
  bool SetLastWriteTime(const char* path, FileTime time) override;
  bool DeleteFile(const char* path) override;
  bool CreateDirectory(const char* path) override;
  bool RemoveDirectory(const char* path) override;
  FileHandle* OpenForReading(const char* path) override;
  FileHandle* OpenForAppending(const char* path) override;
  FileHandle* OpenForWriting(const char* path) override;
  std::size_t Read(FileHandle* file, void* buffer, std::size_t size) override;
  std::size_t Write(FileHandle* file, const void* data, std::size_t size) override;
  void Close(FileHandle* file) override;
};

}  // namespace platform::win32
