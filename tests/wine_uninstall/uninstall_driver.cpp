// Drives UnInstall.exe under Wine as a user does, for the uninstall
// scenario (uninstall_scenario.sh):
//   uninstall_driver uninstall IMAGE [--shots DIR] [--program PATH] [--closing any]
//     finds the start menu's "Pagemint UnInstall" shortcut, starts the
//     program it points at (or the program at PATH), answers Yes to its
//     question, waits through its progress window and prints and closes
//     its closing message, which must say that everything went (with
//     "--closing any" it may say anything: the scenario judges the files);
//   uninstall_driver com registered|unregistered
//     creates the shadow component through COM and checks the outcome.
// The exit code is 0 when every expectation held.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wine_installer/check_log.h"
#include "tests/wine_installer/install_checks.h"
#include "tests/wine_installer/installer_process.h"
#include "tests/wine_installer/installer_windows.h"
#include "tests/wine_installer/screenshots.h"
#include "tests/wine_installer/win_handles.h"

namespace {

int RunUninstall(Screenshots& shots, std::string program, bool anyClosing) {
  CheckLog log;
  if (program.empty()) {
    ComApartment com;
    const std::string link = ShortcutGroup(ReadMachineFolders()) + "\\Pagemint UnInstall.lnk";
    program = ShortcutTarget(link);
    if (!log.Expect(!program.empty(), "the shortcut " + link + " names a program"))
      return log.Failures();
    log.Note("the shortcut starts " + program);
  }
  InstallerProcess process;
  if (!log.Expect(process.Start(program), "UnInstall.exe starts")) return log.Failures();

  MessageBoxSeen question = WaitForMessageBox(process.Id(), process.Handle(), "Warning");
  if (!log.Expect(question.window != nullptr, "UnInstall.exe asks before it removes anything"))
    return log.Failures();
  log.Expect(question.text == "Remove Nimbra Pagemint and all of its components?",
             "the question reads \"Remove Nimbra Pagemint and all of its components?\", it reads \"" +
                 question.text + "\"");
  shots.Take("uninstall-question");
  PressButton(question.window, IDYES);

  // The progress window; a short log may come and go faster than a look.
  for (Deadline soon(3000); !soon.Passed(); Sleep(20)) {
    if (FindPage(process.Id(), "Removing Nimbra Pagemint")) {
      shots.Take("uninstall-progress");
      break;
    }
  }
  MessageBoxSeen summary =
      WaitForMessageBox(process.Id(), process.Handle(), "Nimbra Pagemint Uninstall", INSTALL_WAIT_MS);
  if (!log.Expect(summary.window != nullptr, "UnInstall.exe ends with its closing message"))
    return log.Failures();
  std::printf("closing message:\n%s\n", summary.text.c_str());
  const char everything[] = "Nimbra Pagemint has been removed from your computer.";
  const bool everythingWent = summary.text.compare(0, sizeof everything - 1, everything) == 0;
  log.Expect(anyClosing || everythingWent, "the closing message says that everything went");
  shots.Take("uninstall-done");
  PressButton(summary.window, IDOK);
  log.Expect(process.WaitForEnd(PAGE_WAIT_MS), "UnInstall.exe ends after its message");
  // Exit code 0: removed; 1: partly removed, the log naming what is left.
  const DWORD expected = everythingWent ? 0 : 1;
  log.Expect(process.ExitCode() == expected,
             "its exit code is " + std::to_string(expected) + ", it is " + std::to_string(process.ExitCode()));
  return log.Failures();
}

int CheckComponent(bool expectRegistered) {
  CheckLog log;
  const ComponentCreation created = CreateComponent();
  if (expectRegistered)
    log.Expect(created.result == S_OK, "CoCreateInstance of the component succeeds: " + created.resultText);
  else
    log.Expect(created.result == REGDB_E_CLASSNOTREG,
               "CoCreateInstance of the component fails with REGDB_E_CLASSNOTREG: " + created.resultText);
  return log.Failures();
}

}  // namespace

int main(int argc, char** argv) {
  // The image argument keeps the installer driver's command form, so that
  // one screenshot-taking wrapper runs both; it is not needed here.
  if (argc >= 3 && std::strcmp(argv[1], "uninstall") == 0) {
    std::string shotsFolder, program;
    bool anyClosing = false;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--shots") == 0) shotsFolder = argv[i + 1];
      if (std::strcmp(argv[i], "--program") == 0) program = argv[i + 1];
      if (std::strcmp(argv[i], "--closing") == 0) anyClosing = std::strcmp(argv[i + 1], "any") == 0;
    }
    Screenshots shots(shotsFolder);
    const int failures = RunUninstall(shots, program, anyClosing);
    std::printf("uninstall: %s (%d failed)\n", failures ? "FAILED" : "passed", failures);
    return failures ? 1 : 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "com") == 0) {
    const int failures = CheckComponent(std::strcmp(argv[2], "registered") == 0);
    return failures ? 1 : 0;
  }
  std::printf("usage: uninstall_driver uninstall IMAGE [--shots DIR] [--program PATH] [--closing any] | com registered|unregistered\n");
  return 2;
}
