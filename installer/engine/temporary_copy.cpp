#include "installer/engine/temporary_copy.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/install_journal.h"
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
  // Named in the journal before it exists: whoever finds it after a kill
  // knows it for this installer's.
  if (!JournalTemporary(temporary)) return 0;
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
  if (files.HasReplacingMove()) {
    // A failure here is a failed copy (a file in use, access denied), not a
    // reason to rename: on Windows NT a loaded DLL can be renamed but not
    // deleted, so setting it aside would leave it behind.
    if (files.MoveFileReplacing(temporary, destination)) return 1;
    DeleteIfThere(temporary);
    return 0;
  }

  // Windows 95 and 98 rename only to a free name. The old file is set aside
  // under a name the journal ties to it first, so that after a kill it is
  // put back rather than lost; a set-aside file no journal line names may
  // be the only copy of someone's file, so it is never deleted, and the
  // replacement fails instead.
  char aside[PATH_BUFFER_SIZE];
  const bool setAside = ComposePath(aside, PATH_BUFFER_SIZE, folder, "\\", SET_ASIDE_NAME) &&
                        files.GetAttributes(aside) == platform::FILE_ATTR_MISSING &&
                        JournalSetAside(destination) && files.MoveFile(destination, aside);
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
  char path[PATH_BUFFER_SIZE];
  // Through a link the name lies in someone else's folder.
  return ComposePath(path, PATH_BUFFER_SIZE, folder, "\\", TEMPORARY_COPY_NAME) && IsFile(path) &&
                 !IsReachedThroughLink(path) && DeleteFileForced(path)
             ? 1
             : 0;
}
