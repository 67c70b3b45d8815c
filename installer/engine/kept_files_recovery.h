// What a killed run kept of the files it replaced (kept_files.h), found
// through its journal's pairs and dealt with before anything else reads the
// journal.
#pragma once

// After a kill: the kept files the journal at journalPath names, newest
// first. One whose run had not written its log takes its name back (over
// the new copy, when that is there); one whose run had is deleted once the
// new copy holds its name. A kept file no pair names is never touched.
// Returns the number put back.
int RecoverKeptFiles(const char* journalPath);

// Gives destination the kept file's contents back: the new copy, when it is
// there, goes first. A rename keeps the earlier last-write time and
// attributes. Returns 1 when kept is back or was not there, 0 when not.
int PutKeptFileBack(const char* destination, const char* kept);
