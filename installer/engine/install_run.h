// The install run: walks the manifest on the progress page's worker thread,
// creates the product's folders, copies its files, installs and registers
// the shared DLLs and the fonts, and either finishes (fonts folder opened,
// shortcuts, uninstall log, "InstallDir") or undoes what it recorded.
#pragma once
#include "installer/engine/install_manifest.h"
#include "installer/engine/install_reporter.h"

// Runs the whole install of InstallManifest from sourceRoot into targetRoot,
// reporting its steps, the bar after every entry, its questions and errors
// through reporter.
// Returns 1 when the install went through to its end, also when the user
// chose to go on after failures; 0 when it was cancelled ("&Quit Install"),
// quit (the retry dialog's Quit) or declined ("No" to a question), always
// after the recorded actions were undone; 0 as well, with nothing undone,
// after the fatal errors 102 and 103 (no system or fonts folder), whose quit
// request ends the calling thread's dialog.
int RunInstall(CInstallReporter& reporter, const char* sourceRoot, const char* targetRoot);

// RunInstall over the given table of count entries, so that a test can run
// a small manifest of its own.
int RunInstallOf(const ManifestEntry* manifest, int count, CInstallReporter& reporter,
                 const char* sourceRoot, const char* targetRoot);
