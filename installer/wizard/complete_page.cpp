// Page 109, shown after a successful install; Exit ends the program.
#include "installer/wizard/page_dispatch.h"
#include "installer/wizard/page_procedures.h"
#include "installer/wizard/quit_request.h"
#include "installer/wizard/wizard_resources.h"

namespace {
void Exit(platform::Window) { RequestQuit(); }

const PageCommand kCommands[] = {
    {IDC_COMPLETE_EXIT, platform::NOTIFY_CLICKED, Exit},
};
const PageDefinition kCompletePage = {false, true, nullptr, nullptr, nullptr, kCommands, 1};
}  // namespace

bool CompletePageProcedure(platform::Window page, const platform::PageMessage& message) {
  return DispatchPageEvent(kCompletePage, page, message);
}
