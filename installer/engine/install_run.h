// The install run: walks the manifest on the progress page's worker thread,
// creates the product's folders, copies its files, installs and registers
// the shared DLLs and the fonts, and either finishes (fonts folder opened,
// shortcuts, uninstall log, "InstallDir") or undoes what it recorded.
#pragma once
#include "installer/engine/install_manifest.h"
#include "platform/ui.h"

// Runs the whole install of InstallManifest from sourceRoot into targetRoot,
// writing status texts into controls 1010 and 1012 of window (the progress
// page) and painting its bar after every entry.
// Returns 1 when the install went through to its end, also when the user
// chose to go on after failures; 0 when it was cancelled ("&Quit Install"),
// quit (the retry dialog's Quit) or declined ("No" to a question), always
// after the recorded actions were undone; 0 as well, with nothing undone,
// after the fatal errors 102 and 103 (no system or fonts folder), whose quit
// request ends the calling thread's dialog.
int RunInstall(platform::Window window, const char* sourceRoot, const char* targetRoot);

// RunInstall over the given table of count entries, so that a test can run
// a small manifest of its own.
int RunInstallOf(const ManifestEntry* manifest, int count, platform::Window window,
                 const char* sourceRoot, const char* targetRoot);
