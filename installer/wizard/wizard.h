// The whole wizard installer as the program's entry point runs it, on the
// user-interface thread, with the platform services installed.
#pragma once
#include "platform/modules.h"

// Start-up: remembers module (the templates' module) and sets InstallType
// and ProgressTotal; finds SourceRoot (fatal error 2 when it cannot);
// runs the start-up checks (refused: ends at once); takes the stored target
// folder; then runs the pages from the welcome page and the message loop
// until the quit request. Returns the exit code, always 0.
int RunWizard(platform::ModuleHandle module);
