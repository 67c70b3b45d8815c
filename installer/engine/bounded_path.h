// Composition of paths in the installer's fixed buffers. A composed path that
// does not fit is refused, never cut.
#pragma once

// Writes the concatenation of the given parts (a null part counts as empty)
// into buffer, which holds size characters including the terminator.
// Returns 1 when it fits, 0 when not; buffer is then the empty text.
int ComposePath(char* buffer, int size, const char* a, const char* b = nullptr,
                const char* c = nullptr, const char* d = nullptr);
