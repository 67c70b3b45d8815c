#include "installer/engine/undo_actions.h"

#include "installer/engine/removal.h"
#include "installer/engine/shared_dll.h"
#include "platform/file_system.h"
#include "platform/platform.h"

int ReverseAction(int kind, const char* path) {
  if (!path) return 0;
  if (IsReachedThroughLink(path)) return -1;
  const std::uint32_t attributes = platform::Current().files->GetAttributes(path);
  const bool link = attributes != platform::FILE_ATTR_MISSING &&
                    (attributes & platform::FILE_ATTR_REPARSE_POINT) != 0;
  switch (kind) {
    case ACTION_FILE: return DeleteFileForced(path);
    // A folder link goes with RemoveDirectoryA on Windows; Wine keeps a Unix
    // symbolic link from that, and its DeleteFileA takes the link alone.
    case ACTION_DIRECTORY:
      return RemoveDirectoryForced(path) || (link && platform::Current().files->DeleteFile(path)) ? 1 : 0;
    case ACTION_FONT: return RemoveFontFile(path);
    case ACTION_DLL: return link ? DeleteFileForced(path) : RemoveRegisteredDll(path);
    default: return 0;
  }
}

int UndoActions(ActionList* list) {
  if (!list || !*list) return 0;
  while (*list && (*list)->kind != ACTION_END) {
    // A reversal that fails (a file in use, a folder not empty) is dropped:
    // the undo takes away what it can.
    ReverseAction((*list)->kind, (*list)->path);
    *list = PopAction(*list);
  }
  return 1;
}
