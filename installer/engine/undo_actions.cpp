#include "installer/engine/undo_actions.h"

#include "installer/engine/removal.h"
#include "installer/engine/shared_dll.h"

int UndoActions(ActionList* list) {
  if (!list || !*list) return 0;
  while (*list && (*list)->kind != ACTION_END) {
    const char* path = (*list)->path;
    // A reversal that fails (a file in use, a folder not empty) is dropped:
    // the undo takes away what it can.
    switch ((*list)->kind) {
      case ACTION_FILE: DeleteFileForced(path); break;
      case ACTION_DIRECTORY: RemoveDirectoryForced(path); break;
      case ACTION_FONT: RemoveFontFile(path); break;
      case ACTION_DLL: RemoveRegisteredDll(path); break;
      default: break;
    }
    *list = PopAction(*list);
  }
  return 1;
}
