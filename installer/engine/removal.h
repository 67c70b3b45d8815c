// Taking away what an install made: fonts, files and folders.
// Paths are ANSI strings ("/" and "\" both accepted) composed in 300-character
// buffers: a composed path that would not fit fails the operation. Nothing
// here shows anything.
#pragma once
// Removes the font resource, deletes the file, then tells every window that
// the fonts changed. Returns 1 when removal and deletion succeeded, else 0.
int RemoveFontFile(const char* path);

// Deletes a file, clearing its read-only bit when that is what stops it.
// Returns 1 deleted, 0 failure.
int DeleteFileForced(const char* path);

// Removes an empty directory, clearing its read-only bit first when needed.
// Returns 1 removed, 0 failure.
int RemoveDirectoryForced(const char* path);

// 1 when a folder on the way to path (not the last name itself) is a
// symbolic link or junction (FILE_ATTR_REPARSE_POINT): what the path names
// then lies outside the folders the install made, wherever the link leads.
int IsReachedThroughLink(const char* path);
