// The install run on a simulated machine, as the wizard runs it: the
// product's installation source put on drive D:, the machine and the
// wizard's process-wide state made ready, and page 108 opened with a worker
// thread that runs the install through the page's reporter and ends the page
// with its result.
#pragma once
#include <string>

#include "installer/engine/install_manifest.h"
#include "platform/modules.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_ui.h"

namespace sim_install {

inline constexpr const char* kSource = "D:\\Setup";
inline constexpr const char* kTarget = "C:\\Program Files\\Nimbra\\Pagemint";
// Last-write time of the source files; a target file made "newer" lies after it.
inline constexpr platform::FileTime kSourceTime = 126000000000000000ULL;

// Installs ui on machine with the wizard's templates and a step limit that
// only catches a run that hangs, adds drive D: with sourceRoot on it, makes
// targetRoot (as the confirm page does before the run) and sets the wizard's
// state for a full install on Windows 98 from sourceRoot into targetRoot,
// nothing cancelled, the bar at 0 of total.
void PrepareInstallMachine(platform::sim::CSimMachine& machine, platform::sim::CSimUi& ui,
                           const char* sourceRoot, const char* targetRoot, int total);

// The registration entry points of a simulated self-registering DLL.
struct DllExports {
  platform::RegistrationEntry registerServer;
  platform::RegistrationEntry unregisterServer;
};
// Gives the n-th self-registering DLL (from 0) of a table its entry points.
using DllExportsOf = DllExports (*)(int n);

// Puts the installation source of table under sourceRoot, as the CD holds
// it: each folder made, each file read-only with the text "contents of
// <folder>/<name>" and kSourceTime; each self-registering DLL also as a
// library in the system folder it is copied to, with exportsOf's entry
// points.
void PutProductSource(platform::sim::CSimMachine& machine, const std::string& sourceRoot,
                      const ManifestEntry* table, int count, DllExportsOf exportsOf);

// Runs RunInstallOf(table, count) on page 108 of ui from SourceRoot into
// TargetRoot, through the page's reporter, on a worker thread started by
// the page's opening, as the wizard does. Returns the page's result once
// the worker has ended.
int RunInstallOnPage(platform::sim::CSimUi& ui, const ManifestEntry* table, int count);

// The stored "InstallDir" of the registry, "" when there is none.
std::string StoredInstallDir(platform::sim::CSimMachine& machine);

}  // namespace sim_install
