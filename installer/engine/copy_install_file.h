// The installer's copy of one file of the product into its folder.
// Paths are ANSI strings ("/" and "\" both accepted) composed in 300-character
// buffers: a composed path that would not fit fails the operation. Nothing
// here shows anything.
// A list argument is a pointer to the caller's ActionList variable, or null
// for none; with none nothing is recorded.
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
// is 0, otherwise overwritten (not recorded). With a list, during a run that
// keeps what it replaces (kept_files.h), the overwritten file is renamed
// aside as it was instead, for the run's end to delete or its undo to put
// back. Equal folder strings ("/" and
// "\" equal, case significant) mean the file is in place: COPY_NEW at once.
// With a list, a destination holding CR or LF is refused: COPY_FAILED.
// Returns COPY_NEW, COPY_REPLACED, COPY_KEPT or COPY_FAILED.
int CopyInstallFile(const char* name, const char* sourceFolder, const char* destFolder,
                    int replaceNewer, ActionList* list);
