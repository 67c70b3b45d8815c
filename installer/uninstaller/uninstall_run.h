// The uninstaller's run: from the folder that holds the running program it
// reads the journal and the uninstall log, asks once, removes what they
// name while a progress window shows the path being removed, removes the
// logs, itself (at the next restart) and its folder if empty, and ends with
// one message saying what was removed and what could not be. Unattended,
// it asks nothing and shows nothing: the outcome is the exit code alone.
#pragma once

// UnInstall.exe's exit codes (docs/unattended.md).
inline constexpr int UNINSTALL_EXIT_REMOVED = 0;           // nothing the log named is left
inline constexpr int UNINSTALL_EXIT_PARTLY_REMOVED = 1;    // something is left; the log names it
inline constexpr int UNINSTALL_EXIT_NOTHING_TO_REMOVE = 2; // no log and no journal in the folder
inline constexpr int UNINSTALL_EXIT_LOG_UNUSABLE = 3;      // too damaged to act on: nothing changed
inline constexpr int UNINSTALL_EXIT_DECLINED = 4;          // the user answered No
inline constexpr int UNINSTALL_EXIT_BAD_OPTION = 5;        // an option it does not know
inline constexpr int UNINSTALL_EXIT_FAILED = 6;            // its own folder or the memory missing

// Returns 1 when the removal ran, 0 when it did not (no log, declined, the
// folder or the log unreadable). quiet: no question, no window, no message
// box. exitCode, when given, receives the outcome as an exit code.
int RunUninstall(int quiet = 0, int* exitCode = nullptr);

// The program: reads the command line, then runs the uninstall. Returns
// the exit code; an unknown option ends it before anything is read or
// changed.
int RunUninstallProgram();
