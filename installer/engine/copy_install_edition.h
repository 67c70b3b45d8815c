// The one edition difference of the file operations, as a parameter so that
// the host tests can run both editions in one program. CopyInstallFile passes
// the edition the library was built for (NET_EDITION).
#pragma once
#include "installer/engine/action_list.h"

enum class SetupEdition { Cd, Net };

// The edition this library was built for.
SetupEdition BuiltEdition();

// CopyInstallFile of the given edition: Cd clears a fresh copy's
// attributes, Net keeps those the copy gave it. Same results.
int CopyInstallFileForEdition(SetupEdition edition, const char* name, const char* sourceFolder,
                              const char* destFolder, int replaceNewer, ActionList* list);
