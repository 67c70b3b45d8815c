// A small helper for the wizard's Wine test: finds a top-level window by its
// title and reads or presses what it holds.
//
//   wizard_probe wait TITLE SECONDS       exit 0 once a window titled TITLE is shown
//   wizard_probe gone TITLE SECONDS       exit 0 once no window titled TITLE is shown
//   wizard_probe message TITLE SECONDS ID print a message box's text, then press ID
//   wizard_probe text TITLE ID            print the text of control ID
//   wizard_probe type TITLE ID TEXT       set the text of field ID, as typing does
//   wizard_probe click TITLE ID           press button ID (posted, so a page that
//                                         starts a long run does not block us)
//   wizard_probe close TITLE              the close box (SC_CLOSE)
//   wizard_probe which SECONDS TITLE...   print the first of the titles shown
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND FindShown(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND WaitFor(const char* title, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (HWND window = FindShown(title)) return window;
    Sleep(100);
  }
  return nullptr;
}

void Press(HWND window, int id) {
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

int Usage() {
  std::fprintf(stderr, "usage: wizard_probe wait|gone|message|text|type|click|close|which ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const char* command = argv[1];
  const char* title = argv[2];
  if (!std::strcmp(command, "wait") && argc == 4) return WaitFor(title, std::atoi(argv[3])) ? 0 : 1;
  if (!std::strcmp(command, "gone") && argc == 4) {
    for (int i = 0; i < std::atoi(argv[3]) * 10; ++i) {
      if (!FindShown(title)) return 0;
      Sleep(100);
    }
    return 1;
  }
  if (!std::strcmp(command, "which") && argc >= 4) {
    int seconds = std::atoi(argv[2]);
    for (int i = 0; i < seconds * 10; ++i) {
      for (int t = 3; t < argc; ++t) {
        if (FindShown(argv[t])) {
          std::printf("%s\n", argv[t]);
          return 0;
        }
      }
      Sleep(100);
    }
    return 1;
  }
  if (!std::strcmp(command, "message") && argc == 5) {
    HWND box = WaitFor(title, std::atoi(argv[3]));
    if (!box) return 1;
    char text[2048] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    std::printf("%s\n", text);
    std::fflush(stdout);
    Press(box, std::atoi(argv[4]));
    return 0;
  }
  HWND window = FindShown(title);
  if (!window) {
    std::fprintf(stderr, "no window titled \"%s\"\n", title);
    return 1;
  }
  if (!std::strcmp(command, "text") && argc == 4) {
    char text[2048] = "";
    GetDlgItemTextA(window, std::atoi(argv[3]), text, sizeof text);
    std::printf("%s\n", text);
    return 0;
  }
  if (!std::strcmp(command, "type") && argc == 5) {
    // WM_SETTEXT makes the field report the change, as typing does.
    return SetDlgItemTextA(window, std::atoi(argv[3]), argv[4]) ? 0 : 1;
  }
  if (!std::strcmp(command, "click") && argc == 4) {
    Press(window, std::atoi(argv[3]));
    return 0;
  }
  if (!std::strcmp(command, "close") && argc == 3) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  return Usage();
}
