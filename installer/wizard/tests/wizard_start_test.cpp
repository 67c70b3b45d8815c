// The start-up sequence as the program's entry point runs it.
#include <cstring>
#include <string>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard.h"
#include "installer/wizard/wizard_resources.h"

namespace {

class WizardStartTest : public WizardTest {
 protected:
  WizardStartTest() {
    // SourceRoot is expected to come out as D:\SETUP, which is this path without its last part.
    machine.modules.SetModulePath(nullptr, std::string(kSourceRoot) + "\\Setup.exe");
    machine.modules.SetSearchResult("MSVCRT40.DLL", "C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL");
    InstallType = 7;  // the start-up sets it
  }
};

TEST_F(WizardStartTest, StartsAtTheWelcomePageWithTheStoredFolder) {
  machine.files.MakeFolders("C:\\Earlier");
  std::string stored = "C:\\Earlier";
  platform::RegKey key = 0;
  machine.registry.CreateKey(platform::REG_ROOT_CURRENT_USER, "Software\\Nimbra\\Pagemint\\Startup",
                             &key);
  // The 11 bytes are the 10 characters of C:\Earlier and the closing zero.
  machine.registry.SetValue(key, "InstallDir", platform::REG_TYPE_SZ, stored.c_str(), 11);
  machine.registry.CloseKey(key);
  int marker = 42;
  ui.PressCloseBox(IDD_WELCOME);
  EXPECT_EQ(RunWizard(&marker), 0);
  // The address of a local variable serves as the module, since the test only compares it and
  // needs no real handle.
  EXPECT_EQ(ModuleInstance, &marker);
  EXPECT_STREQ(SourceRoot, kSourceRoot);
  EXPECT_STREQ(TargetRoot, "C:\\Earlier");
  EXPECT_EQ(InstallType, EDITION_IS_NET ? INSTALL_FULL : INSTALL_CD);
  EXPECT_EQ(ProgressTotal.load(), ManifestCount);
  EXPECT_EQ(ui.PagesOpened(), std::vector<int>{IDD_WELCOME});
  EXPECT_TRUE(ui.PageRuns()[0].topmost);
  ExpectScriptCompleted();
}

// An empty module path makes GetProgramFolder fail, the first step of the start-up that can.
// RunWizard returns 0 here as it does on success, so only the box and the empty page list tell the
// two apart.
TEST_F(WizardStartTest, WithoutItsOwnFolderItReportsErrorTwoAndShowsNoPage) {
  machine.modules.SetModulePath(nullptr, "");
  ui.Answer(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(RunWizard(nullptr), 0);
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error 2 - Could not read find current directory");
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].ownerTemplate, 0);
  EXPECT_TRUE(ui.PagesOpened().empty());
  ExpectScriptCompleted();
}

// Major version 3 on platform 2 is refused by CheckSystem after one box. That check comes before
// LoadStoredTargetRoot, so TargetRoot still holds the default from the fixture.
TEST_F(WizardStartTest, ARefusedSystemEndsBeforeAnyPage) {
  platform::SystemVersion nt351;
  nt351.major = 3;
  nt351.platformId = 2;
  machine.system.SetVersion(nt351);
  ui.Answer(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(RunWizard(nullptr), 0);
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_TRUE(ui.PagesOpened().empty());
  EXPECT_STREQ(TargetRoot, DefaultTargetRoot);
  ExpectScriptCompleted();
}

}  // namespace
