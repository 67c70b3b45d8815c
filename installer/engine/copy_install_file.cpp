#include "installer/engine/copy_install_file.h"

#include <cstring>

#include "installer/engine/bounded_path.h"
#include "installer/engine/copy_install_edition.h"
#include "installer/engine/create_directory_path.h"
#include "installer/engine/install_journal.h"
#include "installer/engine/kept_files.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_copy.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// The folder strings name the same folder when they match character by
// character, "/" and "\" counting as equal; case matters.
bool SameFolderText(const char* a, const char* b) {
  const std::size_t length = std::strlen(a);
  if (length == 0 || length != std::strlen(b)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const bool aSep = a[i] == '/' || a[i] == '\\';
    const bool bSep = b[i] == '/' || b[i] == '\\';
    if (aSep != bSep || (!aSep && a[i] != b[i])) return false;
  }
  return true;
}

}  // namespace

int CopyInstallFileForEdition(SetupEdition edition, const char* name, const char* sourceFolder,
                              const char* destFolder, int replaceNewer, ActionList* list) {
  using namespace platform;
  if (SameFolderText(sourceFolder, destFolder)) return COPY_NEW;

  char source[PATH_BUFFER_SIZE];
  char destination[PATH_BUFFER_SIZE];
  if (!ComposePath(source, PATH_BUFFER_SIZE, sourceFolder, "\\", name) ||
      !ComposePath(destination, PATH_BUFFER_SIZE, destFolder, "\\", name))
    return COPY_FAILED;
  // A fresh copy is recorded; a path that cannot be recorded is not copied.
  if (list && *list && !IsRecordablePath(destination)) return COPY_FAILED;

  FileSystem& files = *Current().files;
  // Every copy is made under a temporary name and renamed when complete, so
  // the destination never holds a cut file.
  char temporary[PATH_BUFFER_SIZE];
  if (files.GetAttributes(destination) == FILE_ATTR_MISSING) {
    // The folder is looked for only when the copy finds none: as a rule the
    // entries before made it, and a look-up per file would cost as much as
    // the copy's own work.
    if (!CopyToTemporary(source, destFolder, temporary)) {
      FileEntry folder;
      if (files.FindEntry(destFolder, &folder) || CreateDirectoryPath(destFolder, nullptr, list) == 0 ||
          !CopyToTemporary(source, destFolder, temporary))
        return COPY_FAILED;
    }
    // A CD leaves every file read-only; CdSetup gives its copies plain
    // attributes, before the copy takes its name.
    if (edition == SetupEdition::Cd) files.SetAttributes(temporary, 0);
    // Journaled before it takes its name: a kill just after leaves it listed.
    if (!JournalAction(list, ACTION_FILE, destination)) {
      DeleteFileForced(temporary);
      return COPY_FAILED;
    }
    if (!PutTemporaryInPlace(temporary, destFolder, destination, 0)) return COPY_FAILED;
    if (!RecordAction(list, ACTION_FILE, destination)) {
      // Unrecorded, the copy would outlive an undo: take it back.
      DeleteFileForced(destination);
      return COPY_FAILED;
    }
    return COPY_NEW;
  }

  FileEntry existing;
  if (!files.FindEntry(destination, &existing)) return COPY_FAILED;
  if (existing.attributes & (FILE_ATTR_DIRECTORY | FILE_ATTR_TEMPORARY)) return COPY_FAILED;
  // A recorded copy keeps the file it replaces until the run ends, renamed
  // aside with its attributes as they were, so it is made writable only when
  // it stays in place (kept as newer) or is overwritten after all.
  const bool keepReplaced = list && *list && KeepsReplacedFilesIn(destFolder);
  const bool readOnly = (existing.attributes & FILE_ATTR_READONLY) != 0;
  const auto makeWritable = [&] {
    return !readOnly || files.SetAttributes(destination, existing.attributes & ~FILE_ATTR_READONLY);
  };
  if (!keepReplaced && !makeWritable()) return COPY_FAILED;

  FileEntry original;
  if (!files.FindEntry(source, &original)) return COPY_FAILED;
  if (original.lastWriteTime < existing.lastWriteTime && replaceNewer == 0)
    return !keepReplaced || makeWritable() ? COPY_KEPT : COPY_FAILED;

  // CopyFileA refuses to overwrite a hidden or system file, or a file with
  // itself (names that differ only in case); the rename would not, so the
  // refusals are made here.
  if (OverwriteDenied(original.attributes, existing.attributes)) return COPY_FAILED;
  if (ComparePathNames(source, destination) == 0) return COPY_FAILED;
  if (!CopyToTemporary(source, destFolder, temporary)) return COPY_FAILED;
  if (keepReplaced) {
    char kept[PATH_BUFFER_SIZE];
    const int setAside = KeepReplacedFile(destination, destFolder, kept);
    if (setAside == 1) {
      // The name is free now: the copy takes it as a new file would.
      if (PutTemporaryInPlace(temporary, destFolder, destination, 0)) return COPY_REPLACED;
      PutBackKeptFile(destination, kept);
      return COPY_FAILED;
    }
    if (setAside == 0 || !makeWritable()) {
      DeleteFileForced(temporary);
      return COPY_FAILED;
    }
  }
  return PutTemporaryInPlace(temporary, destFolder, destination, 1) ? COPY_REPLACED : COPY_FAILED;
}

int CopyInstallFile(const char* name, const char* sourceFolder, const char* destFolder,
                    int replaceNewer, ActionList* list) {
  return CopyInstallFileForEdition(BuiltEdition(), name, sourceFolder, destFolder, replaceNewer,
                                   list);
}
