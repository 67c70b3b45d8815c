// Undo of a cancelled, quit or declined install.
#pragma once
#include "installer/engine/action_list.h"

// Reverses every entry of *list, newest first, down to the ACTION_END entry
// (file: DeleteFileForced, directory: RemoveDirectoryForced, font:
// RemoveFontFile, DLL: RemoveRegisteredDll; other kinds are dropped), pops
// each one and stores the new head in *list. Failed reversals are ignored.
// Returns 0 when given no list, else 1 with *list empty.
int UndoActions(ActionList* list);
