// The install of the product's own manifest, full and from CD: every entry
// where its flags send it, and an uninstall log that records exactly what
// was created, newest first.
#include <gtest/gtest.h>

#include <algorithm>

#include "installer/engine/install_manifest.h"
#include "installer/engine/install_run.h"
#include "installer/engine/shared_state.h"
#include "tests/install_run/install_run_fixture.h"

namespace install_run_test {
namespace {

// Only text closed by CR LF becomes a line. For "a\r\nb\r\n" start moves 0, 3, 6 and ends at the
// size; an unclosed tail leaves start short of it and fails the check. Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the log ends inside a line";
  return lines;
}

class ProductInstall : public InstallRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProductInstall, PutsEveryEntryWhereItsFlagsSayAndRecordsIt) {
  const bool cd = GetParam() == INSTALL_CD;
  InstallType = GetParam();
  PutSource(InstallManifest, ManifestCount);
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(InstallManifest, ManifestCount), 1);
  // Ignored and left-out entries count as progress too, so the position ends at the full table
  // length.
  EXPECT_EQ(ProgressPos.load(), ManifestCount);
  EXPECT_TRUE(Boxes().empty());

  // Where each entry must be, and the lines its creation records, in
  // manifest order.
  const std::string target = kTarget;
  std::vector<std::string> recorded;
  int missing = 0, unexpected = 0;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    // Ignored entries have no place in the target and no log line, so neither is looked for.
    if (e.flags & INST_IGNORE) continue;
    // The optional flag has an effect in a CD install only.
    const bool leftOut = cd && (e.flags & INST_OPTIONAL);
    std::string path;
    // The system and font flags are tested first because they override the entry's folder. A
    // directory is joined with "/" and a file with "\", since the log is compared character by
    // character.
    if (e.flags & INST_SYSTEM)
      path = std::string(platform::sim::CSimMachine::kSystemFolder) + "\\" + e.name;
    else if (e.flags & INST_FONT)
      path = std::string(platform::sim::CSimMachine::kFontsFolder) + "\\" + e.name;
    else if (e.flags & INST_DIRECTORY)
      path = target + e.folder + "/" + e.name;
    else
      path = target + e.folder + "\\" + e.name;
    if (leftOut) {
      unexpected += HasFile(path);
      continue;
    }
    // Each missing path is reported and the loop goes on, so one run names them all.
    if (!HasFile(path)) {
      ++missing;
      ADD_FAILURE() << "missing: " << path;
    }
    // "2 " marks a directory and "1 " a file; fonts and INST_NOLOG entries leave no line.
    if (!(e.flags & (INST_NOLOG | INST_FONT)))
      recorded.push_back(std::string(e.flags & INST_DIRECTORY ? "2 " : "1 ") + path);
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(unexpected, 0);

  const std::vector<std::string> lines = SplitLines(UninstallLog());
  std::vector<std::string> expected = {
      "<UnInstall Infomation>",
      std::string("1 ") + kGroup + "\\Readme File.lnk",
      std::string("1 ") + kGroup + "\\Pagemint UnInstall.lnk",
      std::string("1 ") + kGroup + "\\Pagemint.lnk",
      std::string("2 ") + kGroup,
  };
  // The log is newest first, so the links and group made last lead, and the manifest's lines
  // follow in reverse.
  expected.insert(expected.end(), recorded.rbegin(), recorded.rend());
  EXPECT_EQ(lines.size(), expected.size());
  EXPECT_TRUE(lines == expected) << "first difference at line "
                                 << (std::mismatch(lines.begin(), lines.end(), expected.begin(),
                                                   expected.end()).first - lines.begin()) + 1;
  EXPECT_EQ(StoredInstallDir(), kTarget);
}

INSTANTIATE_TEST_SUITE_P(InstallRun, ProductInstall, ::testing::Values(INSTALL_FULL, INSTALL_CD),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == INSTALL_CD ? std::string("Cd") : std::string("Full");
                         });

}  // namespace
}  // namespace install_run_test
