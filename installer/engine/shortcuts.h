// The start-menu shortcuts and opening a folder in the shell.
#pragma once
#include "installer/engine/action_list.h"

// Writes the shortcut Programs + groupName + "\" + shortcutName + ".lnk"
// pointing at programFolder + "\" + fileName. Programs is the machine-wide
// "Common Programs" shell folder on Windows NT (IsWindowsNT), else the
// user's "Programs". Creates the group folder (levels recorded as
// ACTION_DIRECTORY) and records the link as ACTION_FILE, also when it
// replaced an earlier one. groupName carries its leading separator
// ("\Nimbra Pagemint"). Returns 1 when the link file was written, else 0.
int CreateShortcut(const char* programFolder, const char* fileName, const char* groupName,
                   const char* shortcutName, ActionList* list);

// Saves a shell link to targetPath as the file linkPath, overwriting one
// that is there. Returns 1 when the link file was saved, else 0.
int CreateShellLink(const char* targetPath, const char* linkPath);

// Opens folder in an explorer window that starts minimised without taking
// the focus. Returns 1 always.
int ExploreFolder(const char* folder);
