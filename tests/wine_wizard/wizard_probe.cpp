// A small helper for the wizard's Wine test: finds a shown dialog window by
// its title and reads or presses what it holds. Pages and message boxes are
// all dialogs; the progress page is the one with an empty title ("").
//
//   wizard_probe wait TITLE SECONDS       exit 0 once a window titled TITLE is shown
//   wizard_probe gone TITLE SECONDS       exit 0 once no window titled TITLE is shown
//   wizard_probe message TITLE SECONDS ID print a message box's text, then press ID
//                                         (exit 1 when the box has no button ID)
//   wizard_probe text TITLE ID            print the text of control ID
//   wizard_probe checked TITLE ID         print 1 when button ID is checked, else 0
//   wizard_probe type TITLE ID TEXT       set the text of field ID, as typing does
//   wizard_probe click TITLE ID           press button ID (posted, so a page that
//                                         starts a long run does not block us)
//   wizard_probe close TITLE              the close box (SC_CLOSE)
//   wizard_probe which SECONDS TITLE...   print the first of the titles shown
//   wizard_probe list                     print the titles of all shown dialogs
//   wizard_probe version PATH             print a file's version as major.minor
//   wizard_probe folder TITLE SECONDS     close the shell's folder window titled
//                                         TITLE once shown; exit 0 once it is gone
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kTextSize = 2048;

// Window classes of dialogs and of the shell's folder windows under Wine.
const char kDialogClass[] = "#32770";
const char kFolderClass[] = "ExplorerWClass";

bool IsShownOfClass(HWND window, const char* cls) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof name);
  return IsWindowVisible(window) && !std::strcmp(name, cls);
}

bool IsShownDialog(HWND window) { return IsShownOfClass(window, kDialogClass); }

struct Search {
  const char* title;
  const char* cls;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  char text[kTextSize] = "";
  GetWindowTextA(window, text, sizeof text);
  if (IsShownOfClass(window, search->cls) && !std::strcmp(text, search->title)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindShown(const char* title, const char* cls = kDialogClass) {
  Search search{title, cls, nullptr};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Looks at least once, then every 100 ms for SECONDS.
HWND WaitFor(const char* title, int seconds, const char* cls = kDialogClass) {
  for (int i = 0;; ++i) {
    if (HWND window = FindShown(title, cls)) return window;
    if (i >= seconds * 10) return nullptr;
    Sleep(100);
  }
}

bool WaitGone(const char* title, int seconds, const char* cls = kDialogClass) {
  for (int i = 0;; ++i) {
    if (!FindShown(title, cls)) return true;
    if (i >= seconds * 10) return false;
    Sleep(100);
  }
}

BOOL CALLBACK PrintTitle(HWND window, LPARAM) {
  if (IsShownDialog(window)) {
    char text[kTextSize] = "";
    GetWindowTextA(window, text, sizeof text);
    std::printf("%s\n", text);
  }
  return TRUE;
}

// A real button press: the button checks itself (radio buttons) and reports
// the click to its page. Posted, so that a press that opens a modal run (a
// message box, the next page) does not keep us waiting.
bool Press(HWND window, int id) {
  HWND button = GetDlgItem(window, id);
  return button && PostMessageA(button, BM_CLICK, 0, 0);
}

int PrintVersion(const char* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return 1;
  std::vector<char> data(size);
  void* block = nullptr;
  UINT length = 0;
  char root[] = "\\";
  if (!GetFileVersionInfoA(path, 0, size, data.data()) ||
      !VerQueryValueA(data.data(), root, &block, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return 1;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  std::printf("%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: wizard_probe wait|gone|message|text|checked|type|click|close|which|list|"
               "version|folder ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && !std::strcmp(argv[1], "list")) {
    EnumWindows(PrintTitle, 0);
    return 0;
  }
  if (argc < 3) return Usage();
  const char* command = argv[1];
  const char* title = argv[2];
  if (!std::strcmp(command, "version") && argc == 3) return PrintVersion(argv[2]);
  if (!std::strcmp(command, "wait") && argc == 4) return WaitFor(title, std::atoi(argv[3])) ? 0 : 1;
  if (!std::strcmp(command, "gone") && argc == 4) return WaitGone(title, std::atoi(argv[3])) ? 0 : 1;
  if (!std::strcmp(command, "folder") && argc == 4) {
    HWND folder = WaitFor(title, std::atoi(argv[3]), kFolderClass);
    if (!folder) return 1;
    PostMessageA(folder, WM_CLOSE, 0, 0);
    return WaitGone(title, 10, kFolderClass) ? 0 : 1;
  }
  if (!std::strcmp(command, "which") && argc >= 4) {
    int seconds = std::atoi(argv[2]);
    for (int i = 0;; ++i) {
      for (int t = 3; t < argc; ++t) {
        if (FindShown(argv[t])) {
          std::printf("%s\n", argv[t]);
          return 0;
        }
      }
      if (i >= seconds * 10) return 1;
      Sleep(100);
    }
  }
  if (!std::strcmp(command, "message") && argc == 5) {
    HWND box = WaitFor(title, std::atoi(argv[3]));
    if (!box) return 1;
    char text[kTextSize] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    std::printf("%s\n", text);
    std::fflush(stdout);
    return Press(box, std::atoi(argv[4])) ? 0 : 1;
  }
  HWND window = FindShown(title);
  if (!window) {
    std::fprintf(stderr, "no window titled \"%s\"\n", title);
    return 1;
  }
  if (!std::strcmp(command, "text") && argc == 4) {
    HWND control = GetDlgItem(window, std::atoi(argv[3]));
    if (!control) return 1;
    // WM_GETTEXT, as GetDlgItemText sends: an edit field keeps its text
    // itself, where GetWindowText from another process does not look.
    char text[kTextSize] = "";
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", text);
    return 0;
  }
  if (!std::strcmp(command, "checked") && argc == 4) {
    HWND button = GetDlgItem(window, std::atoi(argv[3]));
    if (!button) return 1;
    std::printf("%d\n", SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    return 0;
  }
  if (!std::strcmp(command, "type") && argc == 5) {
    // WM_SETTEXT makes the field report the change, as typing does.
    return SetDlgItemTextA(window, std::atoi(argv[3]), argv[4]) ? 0 : 1;
  }
  if (!std::strcmp(command, "click") && argc == 4) return Press(window, std::atoi(argv[3])) ? 0 : 1;
  if (!std::strcmp(command, "close") && argc == 3) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  return Usage();
}
