// The files a run replaces, kept until the run ends: the old file is
// renamed aside in its own folder under a name of the run's, so that an undo
// can give the earlier version back whole (contents, last-write time,
// attributes) and a completed run deletes it. A rename in the same folder
// costs no disk space, so a full disk cannot stop the rollback.
//
// Each kept file is named in the run's journal before it is renamed
// (JournalReplacement), so that after a kill the next run or UnInstall.exe
// puts it back (kept_files_recovery.h). Without an open journal nothing is kept:
// the file is replaced as it always was.
#pragma once

// The run starts keeping what it replaces, except in systemFolder, whose
// shared files other programs may already have loaded in their new form.
// Whatever an earlier run in this process left in memory is forgotten.
void BeginKeepingReplacedFiles(const char* systemFolder);

// 1 when a replacement in folder is kept (a run is keeping and folder is
// not the system folder), else 0.
int KeepsReplacedFilesIn(const char* folder);

// Renames the existing file destination in folder aside under a free name
// of the run's ("~PMK0001.TMP" and on), named in the journal first; kept
// receives that name (PATH_BUFFER_SIZE characters). A file that cannot be
// opened for writing (in use, or a module loaded on Windows NT, which can be
// renamed but not deleted) is refused, as the replacing rename refuses it.
// Returns 1 set aside; 0 refused or failed, with the file where it was; -1
// not kept (no journal open): the caller replaces it as without keeping.
int KeepReplacedFile(const char* destination, const char* folder, char* kept);

// The new copy could not take destination's name: the kept file takes it
// back and is forgotten. Returns 1 back, 0 not.
int PutBackKeptFile(const char* destination, const char* kept);

// The undo: every kept file, newest first, takes its name back over the new
// copy. Returns 1 when all are back; 0 when one could not be (it stays
// named in the journal, which the caller then keeps).
int PutBackKeptFiles();

// The run is complete and its log written (at logPath, or failed to be):
// the journal says so first, then every kept file is deleted. Returns 1
// when the journal said it and every kept file is gone, else 0 (the caller
// keeps the journal).
int DeleteKeptFiles(const char* logPath);
