// What every page does with its events, driven by a page's own table of
// commands and hooks, so that a page procedure is a table and one call.
#pragma once
#include "platform/ui.h"

// A command of a page: the control and the notification it reports
// (NOTIFY_CLICKED for buttons, NOTIFY_TEXT_CHANGED for an edit field).
struct PageCommand {
  int controlId;
  int notification;
  void (*run)(platform::Window page);
};

struct PageDefinition {
  bool topmost;   // placed above the windows of all programs (page 101)
  bool closeBox;  // the close box makes the quit request (all pages but 108)
  void (*open)(platform::Window page);      // after centring; may be null
  void (*activate)(platform::Window page);  // on every activation change; may be null
  void (*paint)(platform::Window page);     // may be null
  const PageCommand* commands;
  int commandCount;
};

// Handles one event of a page: Open centres the page and runs its open hook,
// Activate and Paint run their hooks, a Command runs the table entry of its
// control and notification (any other command, Esc's included, does
// nothing), the close box makes the quit request, WM_PAGECLOSE ends the
// page's run with 0. Returns true when the event was handled.
bool DispatchPageEvent(const PageDefinition& definition, platform::Window page,
                       const platform::PageMessage& message);
