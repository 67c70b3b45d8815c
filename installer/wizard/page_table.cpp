// The pages of this edition and their procedures.
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/wizard_resources.h"

namespace {
struct PageTableEntry {
  int pageId;
  platform::PageProcedure procedure;
};

const PageTableEntry kPageTable[] = {
    {IDD_WELCOME, WelcomePageProcedure},
    {IDD_TARGET_FOLDER, TargetFolderPageProcedure},
    {IDD_CONFIRM, ConfirmPageProcedure},
    {IDD_PROGRESS, ProgressPageProcedure},
    {IDD_COMPLETE, CompletePageProcedure},
#ifndef NET_EDITION
    {IDD_INSTALL_TYPE, InstallTypePageProcedure},
    {IDD_NO_LONG_NAMES, NoLongNamesPageProcedure},
    {IDD_LICENCE, LicencePageProcedure},
#endif
};
}  // namespace

platform::PageProcedure FindPageProcedure(int pageId) {
  for (const PageTableEntry& entry : kPageTable)
    if (entry.pageId == pageId) return entry.procedure;
  return nullptr;
}
