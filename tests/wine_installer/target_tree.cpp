#include "tests/wine_installer/target_tree.h"

#include <windows.h>

#include <cctype>

#include "installer/engine/install_manifest.h"
#include "tests/wine_installer/win_handles.h"

namespace {

void AddTree(const std::string& root, const std::string& relative, TreeSnapshot* tree) {
  WIN32_FIND_DATAA data;
  const std::string pattern = root + (relative.empty() ? "" : "\\" + relative) + "\\*";
  UniqueFind find(FindFirstFileA(pattern.c_str(), &data));
  if (!find.Valid()) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*tree)[Upper(path)] = -1;
      AddTree(root, path, tree);
    } else {
      (*tree)[Upper(path)] = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
  } while (FindNextFileA(find.Get(), &data));
}

}  // namespace

TreeSnapshot SnapshotTree(const std::string& root) {
  TreeSnapshot tree;
  AddTree(root, "", &tree);
  return tree;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

long long SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -2;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

TreeSnapshot ProductTree(const InstallPlan& plan) {
  TreeSnapshot tree;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & (INST_IGNORE | INST_SYSTEM | INST_FONT)) continue;
    std::string relative = std::string(e.folder) + "\\" + e.name;
    while (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) relative.erase(0, 1);
    tree[Upper(relative)] = (e.flags & INST_DIRECTORY)
                                ? -1
                                : SizeOf(plan.sourceRoot + e.folder + "\\" + e.name);
  }
  return tree;
}

void CheckNothingCut(CheckLog& log, const TreeSnapshot& tree, const TreeSnapshot& product,
                     const std::set<std::string>& allowed, const std::string& when) {
  int wrong = 0;
  for (const auto& [key, size] : tree) {
    auto it = product.find(key);
    std::string problem;
    if (it == product.end()) {
      // Allowed names are file names: a temporary copy may lie in any folder.
      const std::string::size_type slash = key.find_last_of("\\/");
      const std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
      if (!allowed.count(name)) problem = "not of the product: " + key;
    } else if (it->second != size) {
      problem = "cut: " + key + " has " + std::to_string(size) + " of " + std::to_string(it->second) +
                " bytes";
    }
    if (!problem.empty() && ++wrong <= 5) log.Expect(false, when + ", " + problem);
  }
  log.Expect(wrong == 0, when + ": " + std::to_string(wrong) + " entries wrong in all");
}
