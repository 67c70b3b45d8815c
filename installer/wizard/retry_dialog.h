// The retry dialog (template 113, "Could not copy DLL") that the install run
// shows when a shared self-registering library cannot be copied.
#pragma once
#include "platform/ui.h"

// Runs dialog 113 modally, owned by owner (the progress page), at its
// template position. Returns 1 for "&Retry", 0 for "&Ignore", -1 for "&Quit"
// and -1 as well when the dialog cannot be shown.
int RunRetryDialog(platform::Window owner);
