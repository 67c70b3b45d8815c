// Page 108, the progress page, and the install worker behind it.
#pragma once
#include "platform/ui.h"

// The install run the worker performs, set by the program's entry point (or
// a test); returns the run's result. Without one the worker installs nothing
// and its result is 0.
using InstallRunner = int (*)(platform::Window page, const char* sourceRoot,
                              const char* targetRoot);
void SetInstallRunner(InstallRunner runner);

// The worker's body: writes "Thread info" into the status line 1012, runs
// the install runner with SourceRoot and TargetRoot, and ends the page's run
// with its result. Returns 1.
int InstallThread(platform::Window page);

// Runs page 108 modally with no owner; its opening starts the worker. Waits
// for the worker to finish before returning. Returns the install's result:
// 1 completed, 0 cancelled, quit, declined or not started (also when the page
// cannot be shown).
int RunProgressPage();
