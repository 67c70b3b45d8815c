// The uninstaller's command line. "/S" (or "/s") runs it unattended: no
// question, no window, no message box, the outcome in the exit code.
#pragma once

struct UninstallOptions {
  int quiet = 0;  // 1: "/S" was given
};

// Reads the options that follow the program's name in commandLine (as
// GetCommandLineA gives it: the name first, quoted when it holds blanks).
// Returns 1, or 0 when an option is not known; options is then untouched.
int ParseUninstallOptions(const char* commandLine, UninstallOptions* options);
