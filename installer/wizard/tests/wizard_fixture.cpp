/*
 * Puts the wizard's process-wide state into a known start before each test and takes the install
 * runner away afterwards. The machine gets its ui first, then folders and globals are filled. A
 * derived constructor or test body runs later and may change them before it opens pages.
 */
#include "installer/wizard/tests/wizard_fixture.h"

#include <cstring>

#include "installer/engine/shared_state.h"
#include "installer/wizard/progress_page.h"

WizardTest::WizardTest() {
  machine.SetUi(&ui);
  DefineWizardTemplates(ui);
  machine.files.AddDrive('D');
  machine.files.MakeFolders(kSourceRoot);
  // Clearing the whole buffer removes the tail of a longer path from an earlier test.
  std::memset(SourceRoot, 0, sizeof SourceRoot);
  std::strcpy(SourceRoot, kSourceRoot);
  std::memset(TargetRoot, 0, sizeof TargetRoot);
  std::strcpy(TargetRoot, DefaultTargetRoot);
  InstallType = EDITION_IS_NET ? INSTALL_FULL : INSTALL_CD;
  IsWindowsNT = 0;
  CancelRequested.store(false);
  ProgressPos.store(0);
  ProgressTotal.store(0);
  SetInstallRunner(nullptr);
}

WizardTest::~WizardTest() { SetInstallRunner(nullptr); }

void WizardTest::ExpectScriptCompleted() {
  EXPECT_TRUE(ui.Errors().empty()) << ::testing::PrintToString(ui.Errors());
  EXPECT_TRUE(ui.ScriptFinished());
  EXPECT_EQ(ui.OpenDrawingContexts(), 0);
}

std::vector<std::string> WizardTest::MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& box : ui.MessageBoxes()) texts.push_back(box.text);
  return texts;
}
