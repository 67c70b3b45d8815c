// The whole of a folder tree as a re-install's rollback must leave it: every
// file and folder with its attributes and last-write time, and every file's
// size and a hash of its bytes; and the copy of a tree, for a source the
// scenario may change.
#pragma once
#include <map>
#include <string>

// By upper-case path relative to the root: "dir attributes" for a folder,
// "size attributes time hash" for a file.
using TreeContents = std::map<std::string, std::string>;

TreeContents ReadTreeContents(const std::string& root);

// One line per entry that differs ("" when none), at most limit lines.
std::string DescribeTreeDifferences(const TreeContents& before, const TreeContents& after, int limit);

// Copies every file and folder below from into to (made as needed).
// False when one could not be copied.
bool CopyTree(const std::string& from, const std::string& to);

// Rewrites the file at path with other contents (its bytes and a tail) and
// a last-write time a day after now, keeping its attributes. False on failure.
bool MakeNewerWithOtherContents(const std::string& path);
