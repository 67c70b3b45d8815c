#include "installer/wizard/page_dispatch.h"

#include "installer/wizard/page_switch.h"
#include "installer/wizard/quit_request.h"
#include "platform/platform.h"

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
