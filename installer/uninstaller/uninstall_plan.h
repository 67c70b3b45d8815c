// The removal plan of an uninstall: every action line of the journal of an
// interrupted install ("PM.JNL") and of the uninstall log ("PM.UNI"), in the
// order in which reversing them is safe.
#pragma once
#include "installer/engine/action_list.h"
#include "installer/engine/log_lines.h"

struct UninstallPlan {
  // Head first: the journal's lines last to first (they are the newest),
  // then the sections of the log newest first, each top to bottom (each
  // section lists what its install made newest first already). A path
  // named more than once stays only where it comes last: a journal that
  // outlived its run names what the log lists, and a folder's last line
  // comes after everything put into it. Ends in an ACTION_END entry owned
  // by the plan.
  ActionList head = nullptr;
  ActionEntry end{ACTION_END, nullptr, nullptr};
  // What the removal could not take away, in plan order (RemovePlannedActions).
  ActionList left = nullptr;
  ActionEntry leftEnd{ACTION_END, nullptr, nullptr};
  int entries = 0;     // action lines in the plan
  int passedOver = 0;  // damaged lines, unknown kinds, lines cut off
  int repeated = 0;    // lines dropped because a later line names the same path
  int sections = 0;    // section headers of the log
  int hasLog = 0;      // 1 when "PM.UNI" was read
  int hasJournal = 0;  // 1 when "PM.JNL" was read
  // Usable and damaged lines of each file, for the refusal of a damaged one.
  int logUsable = 0, logDamaged = 0;
  int journalUsable = 0, journalDamaged = 0;
};

// Results of ReadUninstallPlan besides 1 (read) and 0 (neither file).
inline constexpr int PLAN_NO_MEMORY = -1;
inline constexpr int PLAN_DAMAGED = -2;

// Puts back what folder\PM.JNL says a killed replacement set aside (the
// log itself among them: RecoverSetAsideFiles). Returns the number put back.
int PutBackSetAsideFiles(const char* folder);

// Reads folder\PM.UNI and folder\PM.JNL (either may be missing) into plan;
// it changes nothing. Returns 1 when at least one was read, 0 when
// neither can be opened, PLAN_NO_MEMORY when memory ran out, PLAN_DAMAGED
// when a file is too damaged to act on: a log in which no line is usable
// (a header or an action line) or more lines are damaged than usable, a
// journal with more damaged lines than usable ones besides a cut last line
// (what a kill leaves). On both of those the plan is freed: acting on part
// of a plan would take away only part of the product.
int ReadUninstallPlan(const char* folder, UninstallPlan* plan);

// Frees every entry of the plan and of what was left.
void FreeUninstallPlan(UninstallPlan* plan);
