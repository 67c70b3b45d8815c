// The driver's way through the wizard's pages, one step per function, each
// checking what the page shows before it presses a button.
#pragma once
#include <string>

#include "tests/wine_installer/check_log.h"
#include "tests/wine_installer/installer_process.h"
#include "tests/wine_installer/screenshots.h"

enum class Edition { Cd, Net };
enum class InstallChoice { Cd, Full };

struct Walk {
  InstallerProcess& process;
  CheckLog& log;
  Screenshots& shots;
};

// From the welcome page to the target page; in the CD edition through the
// licence and the install-type choice. False when a page did not come.
bool WalkToTargetPage(Walk& walk, Edition edition, InstallChoice choice);

// On the target page: checks the offered folder when expectedOffer is not
// empty, types target unless it is empty, goes to the confirm page, checks
// it shows the target, presses Install and answers the create question
// with Yes when it comes. False when a page did not come.
bool ConfirmTarget(Walk& walk, const std::string& target, const std::string& expectedOffer);

// How the progress page ended.
enum class InstallEnd { Completed, Ended, Stuck };
// Waits on the progress page (taking its picture once) until the completion
// page comes (then presses Exit) or the program ends.
InstallEnd FinishInstall(Walk& walk);

// The control texts of the progress page that the run writes.
inline constexpr int ACTION_LINE = 1010;
inline constexpr int STATUS_LINE = 1012;
