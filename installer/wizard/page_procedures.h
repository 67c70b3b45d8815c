// The page procedures of the wizard, one per page template; each hands its
// events to DispatchPageEvent with the page's table and returns true when
// the event was handled. Pages 114, 115 and 116 exist in CdSetup only.
#pragma once
#include "platform/ui.h"

bool WelcomePageProcedure(platform::Window page, const platform::PageMessage& message);
bool TargetFolderPageProcedure(platform::Window page, const platform::PageMessage& message);
bool ConfirmPageProcedure(platform::Window page, const platform::PageMessage& message);
bool ProgressPageProcedure(platform::Window page, const platform::PageMessage& message);
bool CompletePageProcedure(platform::Window page, const platform::PageMessage& message);
#ifndef NET_EDITION
bool InstallTypePageProcedure(platform::Window page, const platform::PageMessage& message);
bool NoLongNamesPageProcedure(platform::Window page, const platform::PageMessage& message);
bool LicencePageProcedure(platform::Window page, const platform::PageMessage& message);
#endif
