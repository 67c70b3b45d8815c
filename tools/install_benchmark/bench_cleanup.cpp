#include "tools/install_benchmark/bench_cleanup.h"

#include <windows.h>

#include "tests/wine_installer/install_checks.h"

namespace {

// Calls visit(path, isFolder) for every entry directly in folder.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    visit(folder + "\\" + name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileA(find, &data));
  FindClose(find);
}

}  // namespace

bool RemoveTree(const std::string& folder) {
  ForEachEntry(folder, [](const std::string& path, bool isFolder) {
    if (isFolder) {
      RemoveTree(path);
      return;
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  });
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(folder.c_str());
  return GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

int CountFiles(const std::string& folder) {
  int count = 0;
  ForEachEntry(folder, [&count](const std::string& path, bool isFolder) {
    count += isFolder ? CountFiles(path) : 1;
  });
  return count;
}

bool UninstallProduct(const std::string& target) {
  const bool gone = RemoveTree(target);
  RemoveTree(ShortcutGroup(ReadMachineFolders()));
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nimbra\\Pagemint\\Startup", 0, KEY_SET_VALUE, &key) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(key, "InstallDir");
    RegCloseKey(key);
  }
  return gone;
}
