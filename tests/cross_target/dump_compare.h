// Compares two dumps case by case and names on stderr the cases that
// differ. 0: every case agrees; 1: some differ or a dump lacks cases;
// 2: a dump cannot be read or is malformed.
#pragma once

int CompareDumps(const char* expectedPath, const char* actualPath);
