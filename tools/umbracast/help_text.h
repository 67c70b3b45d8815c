// The --help text. Ranges and defaults come from the shadower object itself,
// so the text cannot drift from what the object actually accepts.
#pragma once
#include <ostream>

#include "shadow/component/icomumbracast.h"

// shadower must be a new object: its parameters are printed as the defaults.
void WriteHelp(std::ostream& out, IComUmbracast& shadower);
