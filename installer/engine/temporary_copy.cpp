#include "installer/engine/temporary_copy.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

bool IsFile(const char* path) {
  const std::uint32_t attributes = platform::Current().files->GetAttributes(path);
  return attributes != platform::FILE_ATTR_MISSING && !(attributes & platform::FILE_ATTR_DIRECTORY);
}

// Deletes a temporary file of ours when it is there. The copy keeps the
// source's attributes, so it may be read-only.
void DeleteIfThere(const char* path) {
  if (IsFile(path)) DeleteFileForced(path);
}

}  // namespace

int CopyToTemporary(const char* source, const char* folder, char* temporary) {
  if (!ComposePath(temporary, PATH_BUFFER_SIZE, folder, "\\", TEMPORARY_COPY_NAME)) return 0;
  platform::FileSystem& files = *platform::Current().files;
  // The run removes leftovers before it copies, so the name is free as a
  // rule; only when the copy fails is it looked at, and a leftover in the
  // way is deleted and the copy made again.
  if (files.CopyFile(source, temporary, true)) return 1;
  if (!IsFile(temporary)) return 0;
  DeleteFileForced(temporary);
  if (files.CopyFile(source, temporary, true)) return 1;
  // A copy that ran out of space leaves what it wrote.
  DeleteIfThere(temporary);
  return 0;
}

int PutTemporaryInPlace(const char* temporary, const char* folder, const char* destination,
                        int replacing) {
  platform::FileSystem& files = *platform::Current().files;
  if (!replacing) {
    if (files.MoveFile(temporary, destination)) return 1;
    DeleteIfThere(temporary);
    return 0;
  }
  if (files.MoveFileReplacing(temporary, destination)) return 1;

  // Windows 95 and 98 rename only to a free name.
  char aside[PATH_BUFFER_SIZE];
  bool setAside = ComposePath(aside, PATH_BUFFER_SIZE, folder, "\\", SET_ASIDE_NAME) != 0;
  if (setAside) {
    DeleteIfThere(aside);
    setAside = files.MoveFile(destination, aside);
  }
  if (!setAside) {
    DeleteIfThere(temporary);
    return 0;
  }
  if (!files.MoveFile(temporary, destination)) {
    files.MoveFile(aside, destination);
    DeleteIfThere(temporary);
    return 0;
  }
  DeleteIfThere(aside);
  return 1;
}

int RemoveLeftoverTemporaries(const char* folder) {
  int removed = 0;
  for (const char* name : {TEMPORARY_COPY_NAME, SET_ASIDE_NAME}) {
    char path[PATH_BUFFER_SIZE];
    if (ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", name) && IsFile(path) &&
        DeleteFileForced(path))
      ++removed;
  }
  return removed;
}
