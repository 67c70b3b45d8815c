// The shell folders the installer reads: the user's and the machine's, and the fonts folder.
// Paths are ANSI strings ("/" and "\" both accepted) composed in 300-character
// buffers: a composed path that would not fit fails the operation. Nothing
// here shows anything.
#pragma once
// Reads a value of the Shell Folders key of the current user
// (ReadUserShellFolder) or of the machine (ReadCommonShellFolder) into
// buffer; *size is the buffer size in bytes on the way in and the value's
// size on the way out. Returns 1 when a terminated text is in buffer, 0
// failure.
int ReadUserShellFolder(const char* valueName, char* buffer, unsigned* size);
int ReadCommonShellFolder(const char* valueName, char* buffer, unsigned* size);

// The fonts folder into a 300-character buffer: the user's "Fonts" shell
// folder, else the Windows folder + "\Fonts". Returns 1 success, 0 failure.
int GetFontFolder(char* buffer);
