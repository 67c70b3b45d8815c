// A small product table with one entry of every kind the installer knows,
// in the order the real manifest keeps them.
#pragma once
#include <vector>

#include "tests/install_run/install_run_fixture.h"

namespace install_run_test {

inline std::vector<ManifestEntry> MiniProduct() {
  return {
      Entry("Pictures", "", INST_DIRECTORY),                                 // n = 1
      Entry("Pagemint.exe", "", 0),                                          // 2
      Entry("UnInstall.exe", "", 0),                                         // 3
      Entry("Readme.txt", "", 0),                                            // 4
      Entry("Logo.bmp", "/Pictures", 0),                                     // 5
      Entry("Fonts", "", INST_IGNORE | INST_DIRECTORY),                      // 6
      Entry("Mint Sans.ttf", "/Fonts", INST_FONT),                           // 7
      Entry("System", "", INST_IGNORE | INST_DIRECTORY),                     // 8
      Entry("SSR Dlls", "/System", INST_IGNORE | INST_DIRECTORY),            // 9
      Entry("MSVCRT40.DLL", "/System", INST_SYSTEM),                         // 10
      Entry("PMImage.dll", "/System/SSR Dlls", INST_SYSTEM | INST_NOLOG | INST_SELFREG),  // 11
      Entry("MoreTemplates", "", INST_OPTIONAL | INST_DIRECTORY),            // 12
      Entry("Card 01.tpl", "/MoreTemplates", INST_OPTIONAL),                 // 13
  };
}

// Where the mini product's files end up.
inline constexpr const char* kSystemDll = "C:\\WINDOWS\\SYSTEM\\PMImage.dll";
inline constexpr const char* kRuntimeDll = "C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL";
inline constexpr const char* kFont = "C:\\WINDOWS\\FONTS\\Mint Sans.ttf";

}  // namespace install_run_test
