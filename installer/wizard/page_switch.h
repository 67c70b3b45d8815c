// Running the wizard's pages. Pages run one at a time from RunWizardPages;
// a page that switches records the next page and closes itself, so moving
// back and forth never nests page runs. Only the progress page runs inside
// the confirm page's run, which stays open, hidden, beneath it.
#pragma once
#include "platform/ui.h"

// The procedure of a page id of this edition's page table, or null.
platform::PageProcedure FindPageProcedure(int pageId);

// Switches from the page current (called from its command handling):
// - 101, 106, 107 and, in CdSetup, 114, 115, 116: records id as the next
//   page and closes current with WM_PAGECLOSE; the page runs as soon as the
//   current page's run has returned to RunWizardPages;
// - 108: hides current and runs the progress page; when the install run
//   succeeded, 109 becomes the next page and current is closed; otherwise
//   the quit request is made;
// - any other id: nothing.
// Returns 1 when a page was recorded to run next, 0 otherwise.
int SwitchPage(platform::Window current, int pageId);

// Runs firstPage and every page switched to after it, each modally with no
// owner, until a run ends without a switch (the quit request, or a page that
// cannot be shown). Returns 1 when the quit request ended the pages, 0 when
// a page could not be shown.
int RunWizardPages(int firstPage);
