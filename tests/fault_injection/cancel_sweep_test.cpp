// "&Quit Install" at every tenth entry of the product's manifest: each run
// returns 0 and its undo leaves the machine as it was but for the shared
// DLLs and fonts it keeps; pressed during the last entry the cancel comes
// too late and the install completes.
#include <gtest/gtest.h>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "tests/fault_injection/fault_fixture.h"

namespace fault_injection {
namespace {

class CancelSweep : public FaultInjectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(CancelSweep, UndoLeavesTheMachineAsItWas) {
  int at = GetParam();
  // The worker names no entry it skips; press the button during the next.
  while (InstallManifest[at - 1].flags & INST_IGNORE) ++at;
  const platform::sim::MachineSnapshot before = Snapshot();
  ui.answers = {true, 0};
  ui.onEntry = [at](int n) {
    if (n == at) CancelRequested = true;
  };
  const int result = RunInstallOfProduct();
  if (at == ManifestCount) {
    EXPECT_EQ(result, 1);
    ExpectLogListsWhatWasCreated(before);
  } else {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ProgressPos.load(), at);
    ExpectUndoneTo(before);
  }
}

std::vector<int> EveryTenthEntry() {
  std::vector<int> entries;
  for (int k = 10; k <= ManifestCount; k += 10) entries.push_back(k);
  entries.push_back(ManifestCount);
  return entries;
}

INSTANTIATE_TEST_SUITE_P(FullInstall, CancelSweep, ::testing::ValuesIn(EveryTenthEntry()),
                         [](const auto& info) { return "Entry" + std::to_string(info.param); });

}  // namespace
}  // namespace fault_injection
