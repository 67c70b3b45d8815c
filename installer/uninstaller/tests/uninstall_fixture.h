// The simulated machine of the install-run tests, with the uninstaller's
// progress window and the uninstaller as the program that runs: a test
// installs with the real install run, then runs the uninstall, answers its
// question and takes its closing message, and restarts the machine to see
// what the deletions set for the restart leave.
#pragma once
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "tests/install_run/install_run_fixture.h"

namespace uninstall_test {

using install_run_test::InstallRunTest;

class UninstallTest : public InstallRunTest {
 public:
  // The uninstaller in the target folder, as the install puts it there.
  static constexpr const char* kProgram = "C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe";

  UninstallTest();

  // Runs the uninstaller; answer goes to its question. The program's file
  // is in use while it runs. Returns RunUninstall's result.
  int Uninstall(platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::Yes);
  // Runs UnInstall.exe with these options after its quoted name, as
  // Windows starts it; nothing may be asked, opened or shown. Returns the
  // program's exit code.
  int UninstallUnattended(const std::string& options = "/S");
  // What Windows does at its next start: the deletions set with
  // MoveFileExA on NT, the "NUL=" lines of WININIT.INI on 95/98 (the file is
  // then gone, as the system renames it out of the way).
  void Restart();

  // Writes folder\PM.UNI (or any file) with exactly these bytes.
  void PutLog(const std::string& contents, const char* name = "PM.UNI");
  // The text of the last message box, "" when none.
  std::string LastMessage();
  // What differs between two snapshots of the machine, one line per entry
  // ("+ path" added, "- path" gone, "~ path" changed), sorted.
  static std::vector<std::string> Changes(const platform::sim::MachineSnapshot& before,
                                          const platform::sim::MachineSnapshot& after);
};

// CR LF lines.
std::string Lines(std::initializer_list<std::string> lines);

}  // namespace uninstall_test
