#include "installer/wizard/fatal_error.h"

#include "installer/wizard/quit_request.h"
#include "platform/platform.h"
#include "platform/ui.h"

const char* FatalErrorText(int code) {
  switch (code) {
    case 1:
      return "Error 1 - Could not find window";
    case 2:
      return "Error 2 - Could not read find current directory";
    case 101:
      return "Error 101 - Could not find script file";
    case 102:
      return "Error 102 - Couldn't get system directory";
    case 103:
      return "Error 103 - Couldn't get font directory";
    default:
      return "Terminal installer error - Closing program";
  }
}

void ShowFatalError(int code) {
  platform::Current().ui->ShowMessageBox(nullptr, FatalErrorText(code), "Error",
                                         platform::MessageBoxButtons::Ok);
  RequestQuit();
}
