#include "installer/wizard/page_dispatch.h"

#include "installer/wizard/quit_request.h"
#include "platform/platform.h"

namespace {

// Places page at x = (screen width - client width) / 2, y = (screen height -
// client height) / 3, topmost or at the top of the ordinary order.
void CentrePage(platform::Window page, bool topmost) {
  platform::Ui& ui = *platform::Current().ui;
  const platform::Size client = ui.GetClientSize(page);
  const platform::Size screen = ui.GetScreenSize();
  ui.MoveWindow(page, (screen.width - client.width) / 2, (screen.height - client.height) / 3);
  if (topmost)
    ui.SetTopmost(page);
  else
    ui.BringToTop(page);
}

}  // namespace

bool DispatchPageEvent(const PageDefinition& definition, platform::Window page,
                       const platform::PageMessage& message) {
  switch (message.event) {
    case platform::PageEvent::Open:
      CentrePage(page, definition.topmost);
      if (definition.open) definition.open(page);
      return true;
    case platform::PageEvent::Activate:
      if (!definition.activate) return false;
      definition.activate(page);
      return true;
    case platform::PageEvent::Paint:
      if (!definition.paint) return false;
      definition.paint(page);
      return true;
    case platform::PageEvent::Command:
      for (int i = 0; i < definition.commandCount; ++i) {
        const PageCommand& command = definition.commands[i];
        if (command.controlId == message.controlId &&
            command.notification == message.notification) {
          command.run(page);
          return true;
        }
      }
      return false;
    case platform::PageEvent::CloseBox:
      if (!definition.closeBox) return false;
      RequestQuit();
      return true;
    case platform::PageEvent::PageClose:
      platform::Current().ui->EndModal(page, 0);
      return true;
    case platform::PageEvent::Other:
      return false;
  }
  return false;
}
