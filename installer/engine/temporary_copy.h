// Copies that are never seen half done: a file is copied to a temporary name
// in its destination folder and renamed over the destination only when the
// copy is complete, so that a kill or a full disk leaves either the old file
// or the new one, never a cut one under the real name. The temporary names
// are this installer's own; an interrupted run's leftovers are removed by
// name before the next run copies anything.
#pragma once

#include "installer/engine/temporary_names.h"

// Copies source to folder\~PMCOPY.TMP (a leftover of that name is deleted
// first), naming it in the run's journal first (JournalTemporary);
// temporary receives that path (PATH_BUFFER_SIZE characters). The
// copy has the source's attributes and last-write time. Returns 1 when the
// copy is complete; 0 when it failed, with no temporary file left.
int CopyToTemporary(const char* source, const char* folder, char* temporary);

// Gives the complete temporary file in folder the name destination. With
// replacing 0 the destination must be absent; with replacing 1 an existing
// file is replaced: by the replacing rename where the system has it, else
// the old file is renamed aside (named in the journal first, and only when
// no set-aside file is in the way), the new one takes its name, and the old
// one is deleted (or renamed back when the new one cannot take its place).
// Returns 1 in place; 0 when it failed, with the temporary file deleted and
// the destination as it was.
int PutTemporaryInPlace(const char* temporary, const char* folder, const char* destination,
                        int replacing);

// Deletes a leftover copy (~PMCOPY.TMP) in folder, read-only or not, unless
// the folder is reached through a symbolic link or junction; a
// set-aside file is put back by the journal's recovery instead, never
// deleted here. Returns the number deleted.
int RemoveLeftoverTemporaries(const char* folder);

