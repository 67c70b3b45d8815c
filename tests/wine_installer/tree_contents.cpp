#include "tests/wine_installer/tree_contents.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tests/wine_installer/target_tree.h"

namespace {

std::string HashOf(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "unreadable";
  unsigned long long hash = 1469598103934665603ULL;  // FNV-1a
  std::vector<unsigned char> buffer(65536);
  DWORD got = 0;
  while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
    for (DWORD i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ULL;
  CloseHandle(file);
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", hash);
  return text;
}

void AddContents(const std::string& root, const std::string& relative, TreeContents* tree) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + relative + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string child = relative + "\\" + name;
    char line[96];
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      std::snprintf(line, sizeof line, "dir %lx", found.dwFileAttributes);
      (*tree)[Upper(child.substr(1))] = line;
      AddContents(root, child, tree);
    } else {
      const unsigned long long size =
          (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
      const unsigned long long time =
          (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) |
          found.ftLastWriteTime.dwLowDateTime;
      std::snprintf(line, sizeof line, "%llu %lx %llu ", size, found.dwFileAttributes, time);
      (*tree)[Upper(child.substr(1))] = line + HashOf(root + child);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

TreeContents ReadTreeContents(const std::string& root) {
  TreeContents tree;
  AddContents(root, "", &tree);
  return tree;
}

std::string DescribeTreeDifferences(const TreeContents& before, const TreeContents& after, int limit) {
  std::string text;
  int lines = 0;
  const auto add = [&](const std::string& line) {
    if (lines++ < limit) text += line + "\n";
  };
  for (const auto& [path, was] : before) {
    const auto now = after.find(path);
    if (now == after.end()) add("gone: " + path);
    else if (now->second != was) add("changed: " + path + " (" + was + " -> " + now->second + ")");
  }
  for (const auto& [path, now] : after)
    if (!before.count(path)) add("added: " + path);
  if (lines > limit) text += std::to_string(lines - limit) + " more\n";
  return text;
}

bool CopyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool all = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      all = CopyTree(from + "\\" + name, to + "\\" + name) && all;
    else
      all = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) != FALSE && all;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return all;
}

bool MakeNewerWithOtherContents(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  bool done = false;
  if (file != INVALID_HANDLE_VALUE) {
    // The first byte flipped and a tail added: other bytes, another size.
    unsigned char first = 0;
    DWORD count = 0;
    if (ReadFile(file, &first, 1, &count, nullptr) && count == 1) {
      first = static_cast<unsigned char>(first ^ 0x5A);
      SetFilePointer(file, 0, nullptr, FILE_BEGIN);
      WriteFile(file, &first, 1, &count, nullptr);
    }
    SetFilePointer(file, 0, nullptr, FILE_END);
    const char tail[] = "second version";
    done = WriteFile(file, tail, sizeof tail - 1, &count, nullptr) && count == sizeof tail - 1;
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME time;
    SystemTimeToFileTime(&now, &time);
    ULARGE_INTEGER later;
    later.LowPart = time.dwLowDateTime;
    later.HighPart = time.dwHighDateTime;
    later.QuadPart += 864000000000ULL;  // a day
    time.dwLowDateTime = later.LowPart;
    time.dwHighDateTime = later.HighPart;
    done = SetFileTime(file, nullptr, nullptr, &time) && done;
    CloseHandle(file);
  }
  SetFileAttributesA(path.c_str(), attributes);
  return done;
}
