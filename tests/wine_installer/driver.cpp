// Drives CdSetup.exe and NetSetup.exe of an installation image through
// their pages under Wine and checks what they leave on the machine.
//
//   driver <scenario> <image folder> [--shots <folder>] [--target <folder>]
//
// The image folder holds cd\ and net\ (a Unix path is taken as drive Z:).
// With --shots every page is pictured by the host (see screenshots.h).
// Exit code 0 when every expectation held.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wine_installer/scenarios.h"
#include "tests/wine_installer/screenshots.h"

namespace {

struct Scenario {
  const char* name;
  int (*run)(ScenarioContext&);
};

const Scenario SCENARIOS[] = {
    {"full-install", RunFullInstall},
    {"cd-install", RunCdInstall},
    {"cancel-during-files", RunCancelDuringFiles},
    {"locked-dll-retry", RunLockedDllRetry},
    {"reinstall", RunReinstall},
    {"netsetup-needs-runtime", RunNetSetupNeedsRuntime},
    {"unpack-program", RunUnpackProgram},
    {"double-install-click", RunDoubleInstallClick},
    {"retry-enter-key", RunRetryEnterKey},
    {"quit-install-enter-key", RunQuitInstallEnterKey},
    {"target-name-trimmed", RunTargetNameTrimmed},
    {"kill-and-reinstall", RunKillAndReinstall},
    {"reinstall-cancel", RunReinstallCancel},
    {"small-drive", RunSmallDrive},
};

std::string AsWindowsPath(const std::string& path) {
  return !path.empty() && path[0] == '/' ? UnixToWindowsPath(path) : path;
}

int Usage() {
  std::printf("usage: driver <scenario> <image folder> [--shots <folder>] [--target <folder>]\n"
              "scenarios:");
  for (const Scenario& s : SCENARIOS) std::printf(" %s", s.name);
  std::printf("\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string shotsFolder;
  std::string target;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--shots") == 0)
      shotsFolder = argv[i + 1];
    else if (std::strcmp(argv[i], "--target") == 0)
      target = argv[i + 1];
    else
      return Usage();
  }
  for (const Scenario& s : SCENARIOS) {
    if (std::strcmp(argv[1], s.name) != 0) continue;
    Screenshots shots(shotsFolder);
    ScenarioContext context{AsWindowsPath(argv[2]), shots, target};
    std::printf("scenario %s\n", s.name);
    std::fflush(stdout);
    const int failures = s.run(context);
    std::printf("scenario %s: %s (%d failed)\n", s.name, failures == 0 ? "passed" : "FAILED", failures);
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
  }
  return Usage();
}
