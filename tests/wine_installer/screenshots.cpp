#include "tests/wine_installer/screenshots.h"

#include <windows.h>

#include <cstdio>

#include "tests/wine_installer/installer_windows.h"

namespace {
// Time for the page to paint before the picture, and for the host to answer.
constexpr DWORD SETTLE_MS = 400;
constexpr DWORD ANSWER_MS = 15000;
}  // namespace

std::string UnixToWindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

void Screenshots::Take(const std::string& name) {
  if (m_folder.empty()) return;
  Sleep(SETTLE_MS);
  Capture(name);
}

void Screenshots::TakeNow(const std::string& name) {
  if (!m_folder.empty()) Capture(name);
}

void Screenshots::Capture(const std::string& name) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", ++m_count);
  const std::string picture = m_folder + "/" + number + name + ".png";
  const std::string done = UnixToWindowsPath(picture + ".done");
  std::printf("PAGEMINT-SCREENSHOT %s\n", picture.c_str());
  std::fflush(stdout);
  Deadline deadline(ANSWER_MS);
  while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (deadline.Passed()) {
      std::printf("  (no answer for screenshot %s)\n", picture.c_str());
      return;
    }
    Sleep(50);
  }
  DeleteFileA(done.c_str());
}
