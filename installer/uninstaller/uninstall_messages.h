// The uninstaller's message texts, and the closing message composed from
// what the run removed and could not remove.
#pragma once
#include <cstddef>

#include "installer/uninstaller/remove_planned.h"

inline constexpr char UNINSTALL_TITLE[] = "Nimbra Pagemint Uninstall";
inline constexpr char UNINSTALL_CONFIRM[] = "Remove Nimbra Pagemint and all of its components?";

// The refusal when neither "PM.UNI" nor "PM.JNL" is in folder.
void ComposeNoLogMessage(const char* folder, char* buffer, std::size_t size);

// The refusal when memory runs out while the plan is read.
void ComposeNoMemoryMessage(char* buffer, std::size_t size);

// The refusal of a log or journal too damaged to act on (PLAN_DAMAGED).
void ComposeDamagedLogMessage(const UninstallPlan& plan, const char* folder, char* buffer,
                              std::size_t size);

// The closing message: that the product was removed (only when nothing the
// plan named is left), else what could not be removed (the first few paths
// with the reason, then a count) and that the log keeps them; how many
// items were removed, had already gone, lay behind a link, and how many
// damaged lines were passed over; and what happens to the uninstaller and
// its folder.
void ComposeSummary(const UninstallPlan& plan, const UninstallTally& tally, const char* folder,
                    int isWindowsNT, char* buffer, std::size_t size);
