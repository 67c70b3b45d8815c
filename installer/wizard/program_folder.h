// Where the running program lies: its companion files are beside it.
#pragma once

// Fills buffer (capacity bytes, terminator included) with the folder of the
// running program, without its trailing separator: "C:" for a program in a
// drive's root, the whole text for a path without any separator. A path
// that fills the buffer may have been cut and is refused rather than taken
// for a wrong folder. Returns 1 done, 0 when the path is unavailable or
// does not fit.
int GetProgramFolder(char* buffer, unsigned capacity);
