#include "tests/fault_injection/earlier_version.h"

#include <gtest/gtest.h>

#include <string>

#include "installer/engine/shared_state.h"

namespace fault_injection {

bool IsProductFile(const ManifestEntry& e) {
  return !(e.flags & (INST_IGNORE | INST_DIRECTORY | INST_SYSTEM | INST_FONT));
}

bool InstallEarlierVersion(FaultInjectionTest& t, bool windows95) {
  constexpr platform::FileTime kNewerSource = kSourceTime + 1000000;
  if (windows95) t.machine.files.SetReplacingMoveAvailable(false);
  t.ui.answers = {true, 0};
  const int installed = t.RunInstallOfProduct();
  EXPECT_EQ(installed, 1) << "the earlier version did not install";
  if (installed != 1) return false;
  int n = 0;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (!IsProductFile(e)) continue;
    std::string contents;
    t.machine.files.GetFile(t.SourcePath(e), &contents);
    t.machine.files.PutFile(t.SourcePath(e), "new version of " + contents + " with more bytes",
                            platform::FILE_ATTR_READONLY, kNewerSource);
    if (++n % 7 == 0)
      t.machine.files.SetAttributes(t.InstalledPath(e).c_str(),
                                    platform::FILE_ATTR_READONLY | platform::FILE_ATTR_ARCHIVE);
  }
  t.ui.NewRun();
  ProgressPos = 0;
  return true;
}

}  // namespace fault_injection
