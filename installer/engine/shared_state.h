// Process-wide state of the wizard installer, one of each in both editions.
// The user-interface thread fills it at start and while the pages run; the
// install run's worker thread reads it. Only the three values that both
// threads touch while the worker runs are shared values (interlocked).
#pragma once
#include "platform/modules.h"
#include "platform/threads.h"

// Size of every path buffer of the installer, terminator included.
inline constexpr int PATH_BUFFER_SIZE = 300;

// Values of InstallType.
inline constexpr int INSTALL_FULL = 0;  // everything, the optional templates included
inline constexpr int INSTALL_CD = 1;    // the optional template tree stays on the CD

// The compiled-in default target folder.
extern const char DefaultTargetRoot[];

// Folder that holds the running installer, no trailing separator.
extern char SourceRoot[PATH_BUFFER_SIZE];
// The target folder; starts as DefaultTargetRoot.
extern char TargetRoot[PATH_BUFFER_SIZE];
// INSTALL_CD or INSTALL_FULL; starts as INSTALL_CD in CdSetup and as
// INSTALL_FULL in NetSetup (NET_EDITION).
extern int InstallType;
// 1 on the Windows NT platform, else 0.
extern int IsWindowsNT;
// Set by the progress page's "&Quit Install" button, never reset.
extern platform::SharedValue<bool> CancelRequested;
// The progress bar: number of the last manifest entry handled, and 100 %.
extern platform::SharedValue<int> ProgressPos;
extern platform::SharedValue<int> ProgressTotal;
// The program's own module, from which the templates are loaded.
extern platform::ModuleHandle ModuleInstance;
