// Where the install's time goes beyond the copying, under Wine: copies the
// same tree file by file with CopyFileA on one thread, once bare and once
// each with a part of what the install run does per manifest entry, alone
// and in the combinations the run used before and uses now. The parts: the
// destination folder's look-up (FindFirstFileA) before the copy, or only when
// the folder differs from the last file's; the destination's own look-up
// (FindFirstFileA, or GetFileAttributesA); the copy made under a temporary
// name and renamed; a journal line appended to an open file; texts set on
// static controls of another thread (the page's), three per file as the run
// once sent them or one (the entry's name), painted by the setting call, or
// kept for the line without a message and painted when the page's thread is
// idle (as the run's lines are now); a bare round trip to
// that thread and a text on a hidden control there, which split a text's
// cost; the bar painted through a device context of that thread's window,
// with or without looking up the bar and its size first.
//
//   copy_probe <source folder> <work folder>   (Windows paths, or Unix for Z:)
//
// The kinds alternate, best of three each. Prints "RESULT probe_<kind>_ms
// <ms>" lines.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/idle_line_win32.h"
#include "tests/wine_installer/screenshots.h"
#include "tools/install_benchmark/bench_cleanup.h"
#include "tools/install_benchmark/bench_clock.h"

namespace {

struct Tree {
  std::vector<std::string> folders;  // relative, parents first
  std::vector<std::string> files;    // relative
};

void Collect(const std::string& root, const std::string& relative, Tree* tree) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((root + relative + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = relative + "\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree->folders.push_back(path);
      Collect(root, path, tree);
    } else {
      tree->files.push_back(path);
    }
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

// A window with two status texts and a bar, run by a thread of its own; the
// lazy line is painted when the thread is idle through the same mechanism as
// the progress page's lines (platform/win32/idle_line_win32.h).
struct StatusPage {
  HWND window = nullptr, action = nullptr, status = nullptr, lazy = nullptr, bar = nullptr,
       hidden = nullptr;
  HANDLE ready = nullptr;
};
constexpr int BAR_ID = 1011;

DWORD WINAPI RunStatusPage(void* parameter) {
  auto* page = static_cast<StatusPage*>(parameter);
  page->window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 180,
                                 nullptr, nullptr, nullptr, nullptr);
  const auto line = [page](const char* text, int top, DWORD visible) {
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | visible | SS_LEFTNOWORDWRAP, 10, top, 300, 16,
                           page->window, nullptr, nullptr, nullptr);
  };
  page->action = line("(Current Action)", 10, WS_VISIBLE);
  page->status = line("(Status)", 30, WS_VISIBLE);
  page->lazy = line("(Status)", 50, WS_VISIBLE);
  page->hidden = line("", 70, 0);
  platform::win32::MakeIdleLine(page->lazy);
  page->bar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 100, 232, 37, page->window,
                              reinterpret_cast<HMENU>(BAR_ID), nullptr, nullptr);
  SetEvent(page->ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  DestroyWindow(page->window);
  return 0;
}

void PaintBar(HWND bar, int pos, int total) {
  HDC dc = GetDC(bar);
  const int fill = 2 + MulDiv(228, pos, total);
  RECT done{2, 2, fill, 36}, rest{fill, 1, 232, 36};
  HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &rest, face);
  FillRect(dc, &done, navy);
  DeleteObject(navy);
  DeleteObject(face);
  char label[16];
  const int length = std::snprintf(label, sizeof label, "%d%%", MulDiv(100, pos, total));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 100, 10, label, length);
  ReleaseDC(bar, dc);
}

// The parts of the per-file work.
enum Part : unsigned {
  TEXT = 1 << 0,               // the entry's name on the status line
  THREE_TEXTS = 1 << 1,        // the name, "" and "Copying File"
  LAZY_TEXT = 1 << 2,          // the name kept for the line, painted when idle
  ROUND_TRIP = 1 << 3,         // WM_NULL to the page's thread
  HIDDEN_TEXT = 1 << 4,        // the name on a hidden line
  FOLDER_LOOKUP = 1 << 5,      // FindFirstFileA of the folder, every file
  FOLDER_ON_CHANGE = 1 << 6,   // ... only when it differs from the last file's
  FIND_DESTINATION = 1 << 7,   // FindFirstFileA of the destination
  DESTINATION_ATTRIBUTES = 1 << 8,  // GetFileAttributesA of the destination
  THROUGH_TEMPORARY = 1 << 9,  // copied to ~PMCOPY.TMP, then MoveFileA
  JOURNAL = 1 << 10,           // a line appended to an open journal
  BAR = 1 << 11,               // the bar painted
  BAR_LOOKUP = 1 << 12,        // the bar found by its id and measured first
};

struct Kind {
  const char* name;
  unsigned parts;
};
const Kind KINDS[] = {
    {"bare", 0},
    {"lookup", FOLDER_LOOKUP},
    {"texts", THREE_TEXTS},
    {"one_text", TEXT},
    {"lazy_text", LAZY_TEXT},
    {"round_trip", ROUND_TRIP},
    {"hidden_text", HIDDEN_TEXT},
    {"bar", BAR},
    {"bar_lookup", BAR | BAR_LOOKUP},
    {"find_dest", FIND_DESTINATION},
    {"attr_dest", DESTINATION_ATTRIBUTES},
    {"temporary", THROUGH_TEMPORARY},
    {"journal", JOURNAL},
    // What the run did before the crash-safe copies, then with them, and now.
    {"run_texts_bar", FOLDER_LOOKUP | TEXT | BAR | BAR_LOOKUP},
    {"run_crash_safe", FOLDER_LOOKUP | FIND_DESTINATION | THROUGH_TEMPORARY | JOURNAL | TEXT | BAR |
                           BAR_LOOKUP},
    {"run_now", DESTINATION_ATTRIBUTES | THROUGH_TEMPORARY | JOURNAL | LAZY_TEXT | BAR | BAR_LOOKUP},
};
constexpr int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

void AppendJournalLine(HANDLE journal, const std::string& target) {
  const std::string line = "1 " + target + "\r\n";
  DWORD written = 0;
  WriteFile(journal, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Copies the tree into destination, doing the page work of kind per file.
double CopyTree(const std::string& source, const Tree& tree, const std::string& destination,
                const StatusPage& page, const Kind& kind) {
  const double started = NowMs();
  CreateDirectoryA(destination.c_str(), nullptr);
  for (const std::string& folder : tree.folders) CreateDirectoryA((destination + folder).c_str(), nullptr);
  const int total = static_cast<int>(tree.files.size());
  const unsigned parts = kind.parts;
  HANDLE journal = INVALID_HANDLE_VALUE;
  if (parts & JOURNAL)
    journal = CreateFileA((destination + "\\PM.JNL").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string lastFolder;
  for (int i = 0; i < total; ++i) {
    const std::string& file = tree.files[i];
    const char* name = file.c_str() + file.find_last_of('\\') + 1;
    if (parts & (TEXT | THREE_TEXTS)) SetWindowTextA(page.status, name);
    if (parts & THREE_TEXTS) {
      SetWindowTextA(page.action, "");
      SetWindowTextA(page.action, "Copying File");
    }
    if (parts & LAZY_TEXT) platform::win32::SetIdleLineText(page.lazy, name);
    if (parts & ROUND_TRIP) SendMessageA(page.status, WM_NULL, 0, 0);
    if (parts & HIDDEN_TEXT) SetWindowTextA(page.hidden, name);

    const std::string folder = destination + file.substr(0, file.find_last_of('\\'));
    if ((parts & FOLDER_LOOKUP) || ((parts & FOLDER_ON_CHANGE) && folder != lastFolder)) {
      WIN32_FIND_DATAA data;
      HANDLE find = FindFirstFileA(folder.c_str(), &data);
      if (find != INVALID_HANDLE_VALUE) FindClose(find);
      lastFolder = folder;
    }
    const std::string target = destination + file;
    if (parts & FIND_DESTINATION) {
      WIN32_FIND_DATAA data;
      HANDLE find = FindFirstFileA(target.c_str(), &data);
      if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
    if (parts & DESTINATION_ATTRIBUTES) GetFileAttributesA(target.c_str());
    if (parts & THROUGH_TEMPORARY) {
      const std::string temporary = folder + "\\~PMCOPY.TMP";
      CopyFileA((source + file).c_str(), temporary.c_str(), TRUE);
      if (parts & JOURNAL) AppendJournalLine(journal, target);
      MoveFileA(temporary.c_str(), target.c_str());
    } else {
      if (parts & JOURNAL) AppendJournalLine(journal, target);
      CopyFileA((source + file).c_str(), target.c_str(), TRUE);
    }

    if (parts & BAR) {
      HWND bar = page.bar;
      if (parts & BAR_LOOKUP) {
        bar = GetDlgItem(page.window, BAR_ID);
        RECT client;
        GetClientRect(bar, &client);
      }
      PaintBar(bar, i + 1, total);
    }
  }
  if (journal != INVALID_HANDLE_VALUE) CloseHandle(journal);
  return NowMs() - started;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: copy_probe <source folder> <work folder>\n");
    return 2;
  }
  const auto windowsPath = [](const char* p) { return p[0] == '/' ? UnixToWindowsPath(p) : std::string(p); };
  const std::string source = windowsPath(argv[1]);
  const std::string work = windowsPath(argv[2]);
  Tree tree;
  Collect(source, "", &tree);
  CreateDirectoryA(work.c_str(), nullptr);

  StatusPage page;
  page.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunStatusPage, &page, 0, &threadId);
  WaitForSingleObject(page.ready, 10000);

  // Warm-up of the file cache, then the two kinds alternating.
  const std::string copy = work + "\\copy";
  RemoveTree(copy);
  CopyTree(source, tree, copy, page, KINDS[0]);
  RemoveTree(copy);
  double best[KIND_COUNT];
  std::fill(best, best + KIND_COUNT, 1e300);
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < KIND_COUNT; ++k) {
      best[k] = std::min(best[k], CopyTree(source, tree, copy, page, KINDS[k]));
      RemoveTree(copy);
    }
  }
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, 10000);
  RemoveTree(work);
  std::printf("copy probe, %zu files by CopyFileA, best of 3:", tree.files.size());
  for (int k = 0; k < KIND_COUNT; ++k) std::printf(" %s %.0f ms;", KINDS[k].name, best[k]);
  std::printf("\n");
  for (int k = 0; k < KIND_COUNT; ++k) std::printf("RESULT probe_%s_ms %.0f\n", KINDS[k].name, best[k]);
  return 0;
}
