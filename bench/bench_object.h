// The benchmark input: a size x size 32-bit pixmap holding an antialiased
// opaque disc and an antialiased rounded rectangle, the rest transparent,
// the same figure at every size so that costs compare across sizes.
#pragma once
#include <vector>

std::vector<unsigned char> MakeBenchObject(int size);
