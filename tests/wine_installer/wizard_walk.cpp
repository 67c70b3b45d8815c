#include "tests/wine_installer/wizard_walk.h"

#include <windows.h>

#include "tests/wine_installer/installer_windows.h"

namespace {

HWND Page(Walk& walk, const char* caption) {
  HWND page = WaitForPage(walk.process.Id(), walk.process.Handle(), caption);
  walk.log.Expect(page != nullptr, std::string("the page \"") + caption + "\" appears");
  return page;
}

}  // namespace

bool WalkToTargetPage(Walk& walk, Edition edition, InstallChoice choice) {
  HWND welcome = Page(walk, "Installer - Welcome");
  if (welcome == nullptr) return false;
  walk.shots.Take("welcome");
  PressButton(welcome, 1001);
  if (edition == Edition::Net) return true;

  HWND licence = Page(walk, "Installer - Licence");
  if (licence == nullptr) return false;
  walk.log.Expect(!ControlText(licence, 1032).empty(), "the licence page shows Licence.txt");
  walk.shots.Take("licence");
  PressButton(licence, 1027);

  HWND type = Page(walk, "Installer - Install Type");
  if (type == nullptr) return false;
  walk.log.Expect(SendMessageA(GetDlgItem(type, 1023), BM_GETCHECK, 0, 0) == BST_CHECKED,
                  "the install-type page offers the CD install first");
  PressButton(type, choice == InstallChoice::Cd ? 1023 : 1024);
  Sleep(200);
  walk.shots.Take(choice == InstallChoice::Cd ? "install-type-cd" : "install-type-full");
  PressButton(type, 1022);
  return true;
}

bool ConfirmTarget(Walk& walk, const std::string& target, const std::string& expectedOffer) {
  HWND targetPage = Page(walk, "Installer - Target Folder");
  if (targetPage == nullptr) return false;
  if (!expectedOffer.empty())
    walk.log.Expect(ControlText(targetPage, 1003) == expectedOffer,
                    "the target page offers " + expectedOffer + ", it shows \"" +
                        ControlText(targetPage, 1003) + "\"");
  if (!target.empty()) TypeText(targetPage, 1003, target.c_str());
  walk.shots.Take("target-folder");
  const std::string chosen = ControlText(targetPage, 1003);
  PressButton(targetPage, 1001);

  HWND confirm = Page(walk, "Installer - Confirm Details");
  if (confirm == nullptr) return false;
  // The folder appears once the page is active.
  Deadline shown(PAGE_WAIT_MS);
  while (ControlText(confirm, 1009) != chosen && !shown.Passed()) Sleep(50);
  walk.log.Expect(ControlText(confirm, 1009) == chosen,
                  "the confirm page shows " + chosen + ", it shows \"" + ControlText(confirm, 1009) + "\"");
  walk.shots.Take("confirm");
  PressButton(confirm, 1007);

  // A new folder is offered for creation first.
  Deadline question(3000);
  while (!question.Passed() && FindProgressPage(walk.process.Id()) == nullptr) {
    MessageBoxSeen box = FindMessageBox(walk.process.Id(), "Warning");
    if (box.window != nullptr) {
      walk.log.Expect(box.text == "Target folder could not be found - Create?",
                      "the create question reads right, it reads \"" + box.text + "\"");
      walk.shots.Take("create-target");
      PressButton(box.window, IDYES);
      break;
    }
    Sleep(50);
  }
  return true;
}

InstallEnd FinishInstall(Walk& walk) {
  const DWORD pid = walk.process.Id();
  bool pictured = false;
  Deadline deadline(INSTALL_WAIT_MS);
  while (!deadline.Passed()) {
    if (HWND done = FindPage(pid, "Installer - Install complete")) {
      walk.shots.Take("install-complete");
      PressButton(done, 1014);
      walk.log.Expect(walk.process.WaitForEnd(PAGE_WAIT_MS), "the installer ends after Exit");
      return InstallEnd::Completed;
    }
    if (WaitForSingleObject(walk.process.Handle(), 0) == WAIT_OBJECT_0) return InstallEnd::Ended;
    if (!pictured && FindProgressPage(pid) != nullptr) {
      // The whole CD install takes well under a second.
      walk.shots.TakeNow("progress");
      pictured = true;
    }
    MessageBoxSeen box = FindMessageBox(pid, "Warning");
    if (box.window != nullptr) {
      walk.log.Expect(false, "no question during the install, yet it asks \"" + box.text + "\"");
      walk.shots.Take("unexpected-question");
      PressButton(box.window, IDYES);
    }
    Sleep(100);
  }
  walk.log.Expect(false, "the install ends within its time");
  DescribeWindows(pid);
  return InstallEnd::Stuck;
}
