// Shared DLLs: copied over any older copy, registered and unregistered.
// Paths are ANSI strings ("/" and "\" both accepted) composed in 300-character
// buffers: a composed path that would not fit fails the operation. Nothing
// here shows anything.
// A list argument is a pointer to the caller's ActionList variable, or null
// for none; with none nothing is recorded.
#pragma once
#include "installer/engine/action_list.h"

// Copies a shared DLL over any existing one and registers it. A fresh copy
// that registers is recorded as ACTION_DLL; a fresh copy that does not is
// deleted again. Returns 1 installed and registered, 0 copy failed, -1
// copied but not registered.
int InstallSharedDll(const char* name, const char* sourceFolder, const char* destFolder,
                     ActionList* list);

// Loads the DLL and calls its DllRegisterServer / DllUnregisterServer; only
// S_OK counts. Returns 1 success, 0 failure (not loadable, no export, any
// other result).
int RegisterDll(const char* path);
int UnregisterDll(const char* path);

// Unregisters the DLL, then deletes it in any case. Returns 1 when both
// succeeded, else 0.
int RemoveRegisteredDll(const char* path);
