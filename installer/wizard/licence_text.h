// The licence text for page 116 (CdSetup).
#pragma once
#include "platform/ui.h"

// Puts the text of the file at path into the edit field, with every line
// end shown as CR LF: CR bytes are dropped and every LF is written as CR LF.
// The file is read twice, once to size the buffer and once to fill it; bytes
// that the file gained in between are left out rather than written past the
// buffer. Returns 1 when the field was set, 0 when the file cannot be opened
// (either time) or the buffer cannot be had.
int LoadLicenceText(platform::Window field, const char* path);
