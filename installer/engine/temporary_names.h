// The installer's two temporary names, in every folder it copies into: the
// copy being made, and (where the system has no replacing rename) the old
// file set aside while the new one takes its name.
#pragma once

inline constexpr char TEMPORARY_COPY_NAME[] = "~PMCOPY.TMP";
inline constexpr char SET_ASIDE_NAME[] = "~PMOLD.TMP";

// 1 when the last name of path is one of the two temporary names.
int IsTemporaryName(const char* path);
