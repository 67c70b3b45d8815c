// An earlier version of the product under the target, for re-install
// tests: a complete install, after which every product file of the source
// is made newer with other contents, and every seventh installed file
// read-only.
#pragma once
#include "installer/engine/install_manifest.h"
#include "tests/fault_injection/fault_fixture.h"

namespace fault_injection {

// A file the install copies into the target (not a folder, font or file of
// the system folder).
bool IsProductFile(const ManifestEntry& e);

// Installs the earlier version on t's machine (without the replacing
// rename when windows95) and readies t for the next run. False, with a test
// failure, when the install did not complete.
bool InstallEarlierVersion(FaultInjectionTest& t, bool windows95);

}  // namespace fault_injection
