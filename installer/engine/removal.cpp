// The removals that the undo uses; each clears a read-only bit that stands
// in the way, as the install may have copied read-only files from a CD.
#include "installer/engine/removal.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system.h"

int DeleteFileForced(const char* path) {
  using namespace platform;
  if (!path) return 0;
  FileSystem& files = *Current().files;
  if (files.DeleteFile(path)) return 1;
  FileEntry entry;
  if (!files.FindEntry(path, &entry)) return 0;
  if ((entry.attributes & FILE_ATTR_READONLY) &&
      files.SetAttributes(path, entry.attributes & ~FILE_ATTR_READONLY))
    return files.DeleteFile(path) ? 1 : 0;
  return 0;
}

int RemoveDirectoryForced(const char* path) {
  using namespace platform;
  if (!path) return 0;
  FileSystem& files = *Current().files;
  if (files.RemoveDirectory(path)) return 1;
  FileEntry entry;
  if (!files.FindEntry(path, &entry)) return 0;
  if ((entry.attributes & FILE_ATTR_READONLY) &&
      !files.SetAttributes(path, entry.attributes & ~FILE_ATTR_READONLY))
    return 0;
  return files.RemoveDirectory(path) ? 1 : 0;
}

int RemoveFontFile(const char* path) {
  if (!path) return 0;
  platform::System& system = *platform::Current().system;
  const bool removed = system.RemoveFontResource(path);
  const int deleted = DeleteFileForced(path);
  system.BroadcastFontChange();
  return removed && deleted ? 1 : 0;
}

int IsReachedThroughLink(const char* path) {
  using namespace platform;
  if (!path) return 0;
  char folder[PATH_BUFFER_SIZE];
  const std::size_t length = std::strlen(path);
  if (length >= sizeof folder) return 0;
  std::memcpy(folder, path, length + 1);
  FileSystem& files = *Current().files;
  // Each folder above the last name, from the nearest up; the drive's root
  // and a server's share are never links of the install's making.
  for (std::size_t end = length; end > 0; --end) {
    if (folder[end - 1] != '\\' && folder[end - 1] != '/') continue;
    folder[end - 1] = '\0';
    if (end - 1 <= 2) break;
    const std::uint32_t attributes = files.GetAttributes(folder);
    if (attributes != FILE_ATTR_MISSING && (attributes & FILE_ATTR_REPARSE_POINT)) return 1;
  }
  return 0;
}
