// The stored target folder: value "InstallDir" (REG_SZ, a 300-byte field) of
// HKEY_CURRENT_USER\Software\Nimbra\Pagemint\Startup, shared by both
// editions.
#pragma once

// Replaces target (a PATH_BUFFER_SIZE buffer) by the stored folder when a
// REG_SZ value is stored and names an existing folder whose attributes are
// exactly the directory bit. The stored bytes are read as a string of at
// most 299 characters, so a value without terminator is never read past its
// end. Returns 1 when the stored folder was taken, 0 when target is left as
// it was.
int LoadStoredTargetRoot(char* target);

// Writes the first 300 bytes of target (a PATH_BUFFER_SIZE buffer: the path,
// its terminator and whatever follows) as "InstallDir", creating the key when
// needed. Returns 1 written, 0 when the key cannot be created or the value
// cannot be written.
int StoreTargetRoot(const char* target);
