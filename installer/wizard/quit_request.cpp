#include "installer/wizard/quit_request.h"

#include "platform/platform.h"
#include "platform/ui.h"

namespace {
// Per thread: the install worker's requests end only its own modal runs.
thread_local int t_quitRequests = 0;
}  // namespace

void RequestQuit() {
  platform::Current().ui->PostQuit(0);
  ++t_quitRequests;
}

int QuitRequestCount() { return t_quitRequests; }
