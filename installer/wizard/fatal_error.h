// The numbered fatal errors of the installer.
#pragma once

// The text shown for a fatal error code: 1, 2, 101, 102 and 103 have their
// own texts, every other code "Terminal installer error - Closing program".
const char* FatalErrorText(int code);

// Shows FatalErrorText(code) in a message box with no owner, title "Error"
// and an OK button, then makes the quit request on the calling thread. On
// the user-interface thread that ends the program; on the install worker it
// ends only what runs modally on the worker.
void ShowFatalError(int code);
