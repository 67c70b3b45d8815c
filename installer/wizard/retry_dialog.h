// The retry dialog (template 113, "Could not copy DLL") that the install run
// shows when a shared self-registering library cannot be copied.
#pragma once
#include "installer/engine/install_reporter.h"
#include "platform/ui.h"

// Runs dialog 113 modally, owned by owner (the progress page), at its
// template position. Returns RETRY_RETRY (1) for "&Retry", RETRY_IGNORE (0)
// for "&Ignore", RETRY_QUIT (-1) for "&Quit" and when the dialog cannot be
// shown.
int RunRetryDialog(platform::Window owner);
