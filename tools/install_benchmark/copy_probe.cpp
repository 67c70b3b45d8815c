// Where the install's time goes beyond the copying, under Wine: copies the
// same tree file by file with CopyFileA on one thread, once bare and once
// each with a part of what the install run does per manifest entry: the
// look-up of the destination folder (FindFirstFileA) before the copy; texts
// set on static controls that belong to another thread (the page's), three
// per file as the run once sent them or one (the status line's entry name,
// the action line keeping "Copying File"); the bar painted through a device
// context of that thread's window; and all of the run's present work.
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

// A window with two status texts and a bar, run by a thread of its own.
struct StatusPage {
  HWND window = nullptr, action = nullptr, status = nullptr, bar = nullptr, hidden = nullptr;
  HANDLE ready = nullptr;
};

DWORD WINAPI RunStatusPage(void* parameter) {
  auto* page = static_cast<StatusPage*>(parameter);
  page->window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 360, 160,
                                 nullptr, nullptr, nullptr, nullptr);
  page->action = CreateWindowExA(0, "STATIC", "(Current Action)", WS_CHILD | WS_VISIBLE, 10, 10, 300, 16,
                                 page->window, nullptr, nullptr, nullptr);
  page->status = CreateWindowExA(0, "STATIC", "(Status)", WS_CHILD | WS_VISIBLE, 10, 30, 300, 16,
                                 page->window, nullptr, nullptr, nullptr);
  page->bar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 60, 232, 37, page->window,
                              nullptr, nullptr, nullptr);
  page->hidden = CreateWindowExA(0, "STATIC", "", WS_CHILD, 10, 100, 300, 16, page->window, nullptr,
                                 nullptr, nullptr);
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

struct Kind {
  const char* name;
  int texts;  // per file: 0, 1 (the entry's name) or 3 (name, "" and "Copying File")
  bool lookup, bar;
  // The crash-safe copy's own steps: the destination looked up by
  // FindFirstFileA (or by GetFileAttributesA), the copy made under a
  // temporary name and renamed, a journal line appended to an open file;
  // and the folder looked up only when it differs from the last file's.
  bool findDestination = false, attributesOfDestination = false, throughTemporary = false,
       journal = false, lookupOnFolderChange = false;
  // Splits a text's cost: a bare round trip to the page's thread (WM_NULL),
  // and a text set on a hidden control there (stored, not painted).
  bool roundTrip = false, hiddenText = false;
};
const Kind KINDS[] = {{"bare", 0, false, false},
                      {"lookup", 0, true, false},
                      {"texts", 3, false, false},
                      {"one_text", 1, false, false},
                      {"bar", 0, false, true},
                      {"texts_bar", 3, false, true},
                      {"run_now", 1, true, true},
                      {"find_dest", 0, false, false, true},
                      {"attr_dest", 0, false, false, false, true},
                      {"temporary", 0, false, false, false, false, true},
                      {"journal", 0, false, false, false, false, false, true},
                      {"run_crash_safe", 1, true, true, true, false, true, true},
                      {"run_lean", 1, false, true, false, true, true, true, true},
                      {"round_trip", 0, false, false, false, false, false, false, false, true},
                      {"hidden_text", 0, false, false, false, false, false, false, false, false, true}};
constexpr int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

// Copies the tree into destination, doing the page work of kind per file.
double CopyTree(const std::string& source, const Tree& tree, const std::string& destination,
                const StatusPage& page, const Kind& kind) {
  const double started = NowMs();
  CreateDirectoryA(destination.c_str(), nullptr);
  for (const std::string& folder : tree.folders) CreateDirectoryA((destination + folder).c_str(), nullptr);
  const int total = static_cast<int>(tree.files.size());
  HANDLE journal = INVALID_HANDLE_VALUE;
  if (kind.journal)
    journal = CreateFileA((destination + "\\PM.JNL").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string lastFolder;
  for (int i = 0; i < total; ++i) {
    const std::string& file = tree.files[i];
    if (kind.texts > 0) SetWindowTextA(page.status, file.c_str() + file.find_last_of('\\') + 1);
    if (kind.roundTrip) SendMessageA(page.status, WM_NULL, 0, 0);
    if (kind.hiddenText) SetWindowTextA(page.hidden, file.c_str() + file.find_last_of('\\') + 1);
    if (kind.texts == 3) {
      SetWindowTextA(page.action, "");
      SetWindowTextA(page.action, "Copying File");
    }
    const std::string folder = destination + file.substr(0, file.find_last_of('\\'));
    if (kind.lookup || (kind.lookupOnFolderChange && folder != lastFolder)) {
      WIN32_FIND_DATAA data;
      HANDLE find = FindFirstFileA(folder.c_str(), &data);
      if (find != INVALID_HANDLE_VALUE) FindClose(find);
      lastFolder = folder;
    }
    const std::string target = destination + file;
    if (kind.findDestination) {
      WIN32_FIND_DATAA data;
      HANDLE find = FindFirstFileA(target.c_str(), &data);
      if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
    if (kind.attributesOfDestination) GetFileAttributesA(target.c_str());
    if (kind.throughTemporary) {
      const std::string temporary = folder + "\\~PMCOPY.TMP";
      CopyFileA((source + file).c_str(), temporary.c_str(), TRUE);
      if (kind.journal) {
        const std::string line = "1 " + target + "\r\n";
        DWORD written = 0;
        SetFilePointer(journal, 0, nullptr, FILE_END);
        WriteFile(journal, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      }
      MoveFileA(temporary.c_str(), target.c_str());
    } else {
      if (kind.journal) {
        const std::string line = "1 " + target + "\r\n";
        DWORD written = 0;
        SetFilePointer(journal, 0, nullptr, FILE_END);
        WriteFile(journal, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      }
      CopyFileA((source + file).c_str(), target.c_str(), TRUE);
    }
    if (kind.bar) PaintBar(page.bar, i + 1, total);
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
