// File-system and registration operations of the installer. Each takes path
// strings (ANSI, "/" and "\" both accepted) and returns an int; none shows
// anything. A list argument is a pointer to the caller's ActionList variable,
// or null for none; with none nothing is recorded. Paths are composed in
// 300-character buffers: a composed path that would not fit fails the
// operation.
#pragma once
#include "installer/engine/action_list.h"

// Results of CopyInstallFile.
inline constexpr int COPY_FAILED = 0;    // nothing usable at the destination
inline constexpr int COPY_NEW = 1;       // copied where no file was, or already in place
inline constexpr int COPY_REPLACED = 2;  // an existing file was overwritten
inline constexpr int COPY_KEPT = -1;     // an existing newer file was left in place

// Copies sourceFolder\name to destFolder\name, creating destFolder (and
// recording the levels) when it is missing. A fresh copy is recorded as
// ACTION_FILE and, in CdSetup, loses all its attributes. An existing file is
// made writable, then kept when it is newer than the source and replaceNewer
// is 0, otherwise overwritten (not recorded). Equal folder strings ("/" and
// "\" equal, case significant) mean the file is in place: COPY_NEW at once.
// With a list, a destination holding CR or LF is refused: COPY_FAILED.
// Returns COPY_NEW, COPY_REPLACED, COPY_KEPT or COPY_FAILED.
int CopyInstallFile(const char* name, const char* sourceFolder, const char* destFolder,
                    int replaceNewer, ActionList* list);

// Copies a font into the fonts folder unless a file of that name is there.
// Nothing is recorded. Returns 1 copied or already there, 0 failure.
int InstallFontFile(const char* name, const char* sourceFolder, const char* fontsFolder);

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

// Removes the font resource, deletes the file, then tells every window that
// the fonts changed. Returns 1 when removal and deletion succeeded, else 0.
int RemoveFontFile(const char* path);

// Deletes a file, clearing its read-only bit when that is what stops it.
// Returns 1 deleted, 0 failure.
int DeleteFileForced(const char* path);

// Removes an empty directory, clearing its read-only bit first when needed.
// Returns 1 removed, 0 failure.
int RemoveDirectoryForced(const char* path);

// Reads a value of the Shell Folders key of the current user
// (ReadUserShellFolder) or of the machine (ReadCommonShellFolder) into
// buffer; *size is the buffer size in bytes on the way in and the value's
// size on the way out. Returns 1 when a terminated text is in buffer, 0
// failure.
int ReadUserShellFolder(const char* valueName, char* buffer, unsigned* size);
int ReadCommonShellFolder(const char* valueName, char* buffer, unsigned* size);

// The fonts folder into a 300-character buffer: the user's "Fonts" shell
// folder, else the Windows folder + "\Fonts". Returns 1 success, 0 failure.
int GetFontFolder(char* buffer);
