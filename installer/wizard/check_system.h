// The wizard's refusal of systems that cannot run the product.
#pragma once

// Refuses Win32s on Windows 3.x, versions below 4 and an OLEAUT32 older than
// 2.20 (an unreadable version passes), and in NetSetup a machine where
// MSVCRT40.DLL is not on the library search path; each refusal shows its
// message box with no owner. Sets IsWindowsNT. Returns 1 when the wizard may
// run, 0 when refused.
int CheckSystem();
