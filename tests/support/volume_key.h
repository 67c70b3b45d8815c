// Paths as the simulated volume keys its entries, for comparing a path with
// the keys of a snapshot.
#pragma once
#include <string>

namespace sim_install {

// The key under which the simulated volume keeps path ("C:\A\B", upper
// case, "\" separators, "." and ".." resolved, names trimmed as Windows
// trims them, the current folder C:\), or "" for a name it refuses or does
// not simulate (empty, UNC, a character no name may hold).
std::string VolumeKey(const std::string& path);

}  // namespace sim_install
