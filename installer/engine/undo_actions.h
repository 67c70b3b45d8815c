// Undo of a cancelled, quit or declined install.
#pragma once
#include "installer/engine/action_list.h"

// Reverses every entry of *list, newest first, down to the ACTION_END entry
// (file: DeleteFileForced, directory: RemoveDirectoryForced, font:
// RemoveFontFile, DLL: RemoveRegisteredDll; other kinds are dropped), pops
// each one and stores the new head in *list. Failed reversals are ignored.
// Returns 0 when given no list, else 1 with *list empty.
int UndoActions(ActionList* list);

// Reverses one recorded action (file: DeleteFileForced, directory:
// RemoveDirectoryForced, font: RemoveFontFile, DLL: RemoveRegisteredDll),
// the one reversal the undo and UnInstall.exe share. A path reached through
// a symbolic link or junction is left alone (returns -1): it names
// something outside what the install made. A path that is itself one is
// taken away as the link only: a folder link is removed whatever its
// target holds, and a DLL behind a link is not loaded to unregister it.
// Returns 1 reversed, 0 failed, -1 left alone; other kinds give 0.
int ReverseAction(int kind, const char* path);
