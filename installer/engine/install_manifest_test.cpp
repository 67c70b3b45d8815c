// The product's compiled-in table: the counts of each kind of entry, and the
// rules the install run relies on when it walks it.
#include "installer/engine/install_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

std::string Path(const ManifestEntry& e) { return std::string(e.folder) + "/" + e.name; }

const ManifestEntry* FindEntry(const char* folder, const char* name) {
  for (int i = 0; i < ManifestCount; ++i)
    if (std::strcmp(InstallManifest[i].folder, folder) == 0 &&
        std::strcmp(InstallManifest[i].name, name) == 0)
      return &InstallManifest[i];
  return nullptr;
}

TEST(InstallManifest, HoldsTheProductsEntriesOfEachKind) {
  EXPECT_EQ(3693, ManifestCount);
  std::map<int, int> counts;
  for (int i = 0; i < ManifestCount; ++i) ++counts[InstallManifest[i].flags];
  const std::map<int, int> expected = {{0, 382}, {8, 20},  {64, 3208}, {72, 62},
                                       {1, 9},   {16, 1},  {22, 7},    {40, 4}};
  EXPECT_EQ(expected, counts);
}

TEST(InstallManifest, NamesTheFilesOthersRelyOn) {
  struct Case {
    const char* folder;
    const char* name;
    int flags;
  } cases[] = {
      {"", "Pagemint.exe", 0},
      {"", "UnInstall.exe", 0},
      {"", "Readme.txt", 0},
      {"/System/SSR Dlls", "ComUmbracast.dll", INST_SYSTEM | INST_NOLOG | INST_SELFREG},
      {"", "MoreTemplates", INST_OPTIONAL | INST_DIRECTORY},
      {"", "Fonts", INST_IGNORE | INST_DIRECTORY},
      {"", "System", INST_IGNORE | INST_DIRECTORY},
      {"/System", "SR Dlls", INST_IGNORE | INST_DIRECTORY},
      {"/System", "SSR Dlls", INST_IGNORE | INST_DIRECTORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + "/" + c.name);
    const ManifestEntry* e = FindEntry(c.folder, c.name);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(c.flags, e->flags);
  }
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    SCOPED_TRACE(Path(e));
    if (e.flags == INST_FONT) {
      EXPECT_STREQ("/Fonts", e.folder);
    }
    if (e.flags == INST_SYSTEM) {
      EXPECT_STREQ("/System", e.folder);
    }
    if (e.flags == (INST_SYSTEM | INST_NOLOG | INST_SELFREG)) {
      EXPECT_STREQ("/System/SSR Dlls", e.folder);
    }
    if (e.flags & INST_OPTIONAL) {
      EXPECT_EQ(0, std::strncmp(Path(e).c_str(), "/MoreTemplates", 14));
    }
  }
}

TEST(InstallManifest, EveryFolderComesBeforeWhatItHolds) {
  std::map<std::string, int> folders = {{"", 0}};  // folder -> flags of its entry
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    SCOPED_TRACE(Path(e));
    auto parent = folders.find(e.folder);
    ASSERT_NE(folders.end(), parent) << "its folder has no earlier directory entry";
    if (parent->second & INST_OPTIONAL) {
      EXPECT_NE(0, e.flags & INST_OPTIONAL);
    }
    // Source-only folders hold only what goes to the fonts or system folder.
    if (parent->second & INST_IGNORE) {
      EXPECT_TRUE((e.flags & (INST_FONT | INST_SYSTEM)) || (e.flags & INST_IGNORE));
    }
    if (e.flags & INST_DIRECTORY) folders[Path(e)] = e.flags;
  }
}

TEST(InstallManifest, NamesAndFoldersKeepTheirForm) {
  std::size_t longestName = 0, longestFolder = 0, longestPath = 0;
  std::set<std::string> seen;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    SCOPED_TRACE(Path(e));
    const std::size_t name = std::strlen(e.name), folder = std::strlen(e.folder);
    EXPECT_GT(name, 0u);
    EXPECT_EQ(nullptr, std::strpbrk(e.name, "/\\"));
    EXPECT_EQ(nullptr, std::strchr(e.folder, '\\'));
    if (folder > 0) {
      EXPECT_EQ('/', e.folder[0]);
      EXPECT_NE('/', e.folder[folder - 1]);
    }
    // The rest of each array is NUL-filled.
    for (std::size_t k = name; k < sizeof e.name; ++k) ASSERT_EQ('\0', e.name[k]);
    for (std::size_t k = folder; k < sizeof e.folder; ++k) ASSERT_EQ('\0', e.folder[k]);
    std::string key = Path(e);
    for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(seen.insert(key).second) << "described twice";
    longestName = std::max(longestName, name);
    longestFolder = std::max(longestFolder, folder);
    longestPath = std::max(longestPath, folder + 1 + name);
  }
  EXPECT_EQ(26u, longestName);
  EXPECT_EQ(57u, longestFolder);
  EXPECT_EQ(77u, longestPath);
}

}  // namespace
