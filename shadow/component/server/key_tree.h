// Deleting a registry key with everything below it, through the installed
// registry service (RegDeleteKeyA alone refuses keys that have subkeys).
#pragma once
#include "platform/registry.h"

// Opens parent\subkey with full access (failure: that error, nothing
// deleted), deletes its first subkey with everything below it until there is
// none (stopping at the first error and returning it), then closes and
// deletes the key itself. 0 on success.
long DeleteKeyTree(platform::RegKey parent, const char* subkey);
