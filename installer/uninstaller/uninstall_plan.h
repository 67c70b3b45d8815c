// The removal plan of an uninstall: every action line of the journal of an
// interrupted install ("PM.JNL") and of the uninstall log ("PM.UNI"), in the
// order in which reversing them is safe.
#pragma once
#include "installer/engine/action_list.h"
#include "installer/engine/log_lines.h"

struct UninstallPlan {
  // Head first: the journal's lines last to first (they are the newest),
  // then the sections of the log newest first, each top to bottom (each
  // section lists what its install made newest first already). Ends in an
  // ACTION_END entry owned by the plan.
  ActionList head = nullptr;
  ActionEntry end{ACTION_END, nullptr, nullptr};
  int entries = 0;     // action lines in the plan
  int passedOver = 0;  // damaged lines, unknown kinds, lines cut off
  int sections = 0;    // section headers of the log
  int hasLog = 0;      // 1 when "PM.UNI" was read
  int hasJournal = 0;  // 1 when "PM.JNL" was read
};

// Reads folder\PM.UNI and folder\PM.JNL (either may be missing) into plan.
// Returns 1 when at least one was read, 0 when neither can be opened, -1
// when memory ran out (the plan is then freed: a partial plan would take
// away only part of the product).
int ReadUninstallPlan(const char* folder, UninstallPlan* plan);

// Frees every entry down to the plan's ACTION_END entry.
void FreeUninstallPlan(UninstallPlan* plan);
