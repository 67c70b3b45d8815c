// Reversing the removal plan: each line's removal (the undo's own
// operations), counted, with what could not be removed kept, in order, for
// a log that names only what is left, and the first of them for the
// closing message with the reason.
#pragma once
#include "installer/uninstaller/uninstall_plan.h"

// How many failed paths the closing message names; the rest are counted.
inline constexpr int UNINSTALL_SHOWN_FAILURES = 8;

// Why something could not be removed.
inline constexpr int FAILURE_STILL_THERE = 1;   // a file, font or DLL that could not be deleted
inline constexpr int FAILURE_NOT_EMPTY = 2;     // a folder that still holds something
inline constexpr int FAILURE_UNREGISTER = 3;    // a DLL deleted, its unregistration refused
inline constexpr int FAILURE_LOG = 4;           // "PM.UNI" or "PM.JNL" that could not be deleted
inline constexpr int FAILURE_LINK = 5;          // a link to another folder that could not be removed

struct UninstallFailure {
  int reason = 0;
  char path[300] = "";
};

struct UninstallTally {
  int removed = 0;      // things removed
  int failed = 0;       // things still there when the whole plan has run, and refused unregistrations
  int missing = 0;      // lines naming what is no longer there
  int deferred = 0;     // lines naming the running uninstaller or its folder
  int behindLink = 0;   // lines reached through a symbolic link or junction: left alone
  UninstallFailure failures[UNINSTALL_SHOWN_FAILURES];  // the first failures
  int logKept = 0;        // 1: "PM.UNI" was rewritten to what is left; -1: that failed
  int selfScheduled = 0;  // the uninstaller goes at the next restart
  int folderRemoved = 0;  // the target folder has gone already
  int folderScheduled = 0;  // the target folder goes at the next restart if empty
};

// Called after each plan entry: done of total entries handled, path the
// one just handled.
typedef void (*UninstallStep)(void* context, int done, int total, const char* path);

// 1 when the two paths name the same thing as the installer writes them:
// letters without regard to case, "/" and "\" alike.
int SamePath(const char* a, const char* b);

// Reverses every entry of the plan, head first (ReverseAction: kind 1 by
// DeleteFileForced, 2 RemoveDirectoryForced, 3 RemoveFontFile, 4
// RemoveRegisteredDll; nothing through a link). A path that is not there is
// counted as missing. The running program (programPath) and its folder are
// not touched here: FinishUninstall removes them last. What could not be
// removed is tried once more after the whole plan (a folder whose contents
// a later line took away), and only what is still there then counts as a
// failure; it stays on plan->left, in plan order, with the program's and
// the folder's lines. Returns 1.
int RemovePlannedActions(UninstallPlan* plan, const char* programPath, const char* folder,
                         UninstallTally* tally, UninstallStep step, void* context);

// The last step. When nothing the plan named is left but the program and
// its folder: deletes folder\PM.JNL and folder\PM.UNI, has the running
// program deleted at the next restart (MoveFileExA with
// MOVEFILE_DELAY_UNTIL_REBOOT on Windows NT, a "NUL=" line of the [rename]
// section of WININIT.INI on Windows 95 and 98), and removes folder when it
// is empty, or on Windows NT has it removed at the restart if it is empty
// then. When something is left: "PM.UNI" is rewritten to one section that
// lists what is left (the journal, then taken into it, goes), and the
// program and its folder stay, so that the uninstaller can be run again.
// Returns 1 when everything is gone or set to go, else 0.
int FinishUninstall(const char* folder, const char* programPath, int isWindowsNT,
                    UninstallPlan* plan, UninstallTally* tally);
