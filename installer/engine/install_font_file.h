// The copy of a font into the fonts folder.
// Paths are ANSI strings ("/" and "\" both accepted) composed in 300-character
// buffers: a composed path that would not fit fails the operation. Nothing
// here shows anything.
#pragma once
// Copies a font into the fonts folder unless a file of that name is there.
// Nothing is recorded. Returns 1 copied or already there, 0 failure.
int InstallFontFile(const char* name, const char* sourceFolder, const char* fontsFolder);
