// What the wizard finds out before its first page.
#pragma once

// Fills buffer (capacity bytes, terminator included) with the folder of the
// running program, without its trailing separator: "C:" for a program in a
// drive's root, the whole text for a path without any separator. A path
// that fills the buffer may have been cut and is refused rather than taken
// for a wrong folder. Returns 1 done, 0 when the path is unavailable or
// does not fit.
int GetProgramFolder(char* buffer, unsigned capacity);

// Refuses Win32s on Windows 3.x, versions below 4 and an OLEAUT32 older than
// 2.20 (an unreadable version passes), and in NetSetup a machine where
// MSVCRT40.DLL is not on the library search path; each refusal shows its
// message box with no owner. Sets IsWindowsNT. Returns 1 when the wizard may
// run, 0 when refused.
int CheckSystem();
