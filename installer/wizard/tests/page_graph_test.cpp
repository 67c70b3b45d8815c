// The page graph of both editions walked by a user script: the pages shown,
// what Previous, Next, Esc, Enter and the close box do, placement, and that
// moving back and forth never nests page runs.
#include <string>
#include <vector>

#include "installer/engine/shared_state.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard_resources.h"

namespace {

using platform::MessageBoxAnswer;

class PageGraphTest : public WizardTest {
 protected:
  PageGraphTest() {
    // The CD's companions; NetSetup must ignore them.
    machine.files.PutFile("D:\\SETUP\\LongFilename.txt", "");
    machine.files.PutFile("D:\\SETUP\\Licence.txt", "Terms\n");
  }
  // Runs the pages from first as the start-up does; true when the quit
  // request ended them.
  bool Run(int first = IDD_WELCOME) { return RunWizardPages(first) == 1; }
};

TEST_F(PageGraphTest, NextAndPreviousWalkTheEditionsChain) {
  std::vector<int> expected;
  if (EDITION_IS_NET) {
    ui.Click(101, IDC_WELCOME_NEXT);
    ui.Click(106, IDC_TARGET_NEXT);
    ui.Click(107, IDC_CONFIRM_PREVIOUS);
    ui.Click(106, IDC_TARGET_PREVIOUS);
    ui.PressCloseBox(101);
    expected = {101, 106, 107, 106, 101};
  } else {
    ui.Click(101, IDC_WELCOME_NEXT);
    ui.Click(116, IDC_LICENCE_NEXT);
    ui.Click(114, IDC_TYPE_NEXT);
    ui.Click(106, IDC_TARGET_NEXT);
    ui.Click(107, IDC_CONFIRM_PREVIOUS);
    ui.Click(106, IDC_TARGET_PREVIOUS);
    ui.Click(114, IDC_TYPE_PREVIOUS);
    ui.Click(116, IDC_LICENCE_PREVIOUS);
    ui.PressCloseBox(101);
    expected = {101, 116, 114, 106, 107, 106, 114, 116, 101};
  }
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.PagesOpened(), expected);
  EXPECT_EQ(ui.MaxModalDepth(), 1);
  for (const auto& run : ui.PageRuns()) {
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.ownerTemplate, 0);
  }
  EXPECT_TRUE(ui.MessageBoxes().empty());
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, ManyRoundTripsNeverNestPageRuns) {
  const int cycles = 300;
  ui.Click(101, IDC_WELCOME_NEXT);
  for (int i = 0; i < cycles; ++i) {
    if (EDITION_IS_NET) {
      ui.Click(106, IDC_TARGET_NEXT);
      ui.Click(107, IDC_CONFIRM_PREVIOUS);
      ui.Click(106, IDC_TARGET_PREVIOUS);
      ui.Click(101, IDC_WELCOME_NEXT);
    } else {
      ui.Click(116, IDC_LICENCE_NEXT);
      ui.Click(114, IDC_TYPE_NEXT);
      ui.Click(106, IDC_TARGET_NEXT);
      ui.Click(107, IDC_CONFIRM_PREVIOUS);
      ui.Click(106, IDC_TARGET_PREVIOUS);
      ui.Click(114, IDC_TYPE_PREVIOUS);
      ui.Click(116, IDC_LICENCE_PREVIOUS);
      ui.Click(101, IDC_WELCOME_NEXT);
    }
  }
  ui.PressCloseBox(EDITION_IS_NET ? 106 : 116);
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.MaxModalDepth(), 1);
  EXPECT_EQ(ui.PagesOpened().size(), 2u + (EDITION_IS_NET ? 4u : 8u) * cycles);
  ExpectScriptCompleted();
}

// Esc does nothing on any page; Enter presses the default button.
TEST_F(PageGraphTest, EscDoesNothingAndEnterPressesTheDefaultButton) {
  std::vector<int> expected;
  auto escapeThenEnter = [&](int page) {
    ui.PressEscape(page);
    ui.PressEnter(page);
    expected.push_back(page);
  };
  escapeThenEnter(101);
  if (!EDITION_IS_NET) {
    escapeThenEnter(116);
    escapeThenEnter(114);
  }
  escapeThenEnter(106);
  // Enter on the confirm page is Install: the folder is missing, so it asks.
  ui.PressEscape(107);
  ui.PressEnter(107);
  ui.Answer(MessageBoxAnswer::No);
  ui.PressCloseBox(107);
  expected.push_back(107);
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.PagesOpened(), expected);
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Target folder could not be found - Create?"});
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, TheCloseBoxEndsTheWizardOnEveryPage) {
  std::vector<int> pages = {101, 106, 107, 109};
  if (!EDITION_IS_NET) pages.insert(pages.end(), {114, 115, 116});
  for (int page : pages) {
    SCOPED_TRACE(page);
    platform::sim::CSimUi rowUi;
    machine.SetUi(&rowUi);
    DefineWizardTemplates(rowUi);
    rowUi.PressCloseBox(page);
    EXPECT_TRUE(Run(page));
    EXPECT_EQ(rowUi.PagesOpened(), std::vector<int>{page});
    EXPECT_TRUE(rowUi.MessageBoxes().empty());  // no question
    EXPECT_TRUE(rowUi.Errors().empty()) << ::testing::PrintToString(rowUi.Errors());
    // The quit request is what ends the message loop afterwards.
    EXPECT_EQ(rowUi.RunMessageLoop(), 0);
  }
  machine.SetUi(&ui);
}

TEST_F(PageGraphTest, ExitButtonsEndTheWizard) {
  ui.Click(109, IDC_COMPLETE_EXIT);
  EXPECT_TRUE(Run(109));
  EXPECT_EQ(ui.RunMessageLoop(), 0);
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, PagesAreCentredAndOnlyTheWelcomePageIsTopmost) {
  ui.SetScreenSize({1023, 767});
  ui.Click(101, IDC_WELCOME_NEXT);
  ui.PressCloseBox(EDITION_IS_NET ? 106 : 116);
  Run();
  auto runs = ui.PageRuns();
  ASSERT_EQ(runs.size(), 2u);
  // (1023 - 346) / 2 and (767 - 257) / 3, truncated.
  for (const auto& run : runs) {
    EXPECT_EQ(run.x, 338);
    EXPECT_EQ(run.y, 170);
  }
  EXPECT_TRUE(runs[0].topmost);
  EXPECT_EQ(runs[0].raised, 0);
  EXPECT_FALSE(runs[1].topmost);
  EXPECT_EQ(runs[1].raised, 1);
  ExpectScriptCompleted();
}

#ifdef NET_EDITION

TEST_F(PageGraphTest, NetSetupKnowsNoCdPages) {
  machine.files.DeleteFile("D:\\SETUP\\LongFilename.txt");  // would mean page 115 on a CD
  ui.Click(101, IDC_WELCOME_NEXT);
  ui.PressCloseBox(106);
  Run();
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{101, 106}));
  for (int page : {114, 115, 116, 109, 113, 42}) EXPECT_EQ(SwitchPage(nullptr, page), 0) << page;
  EXPECT_TRUE(machine.shell.Executions().empty());
  ExpectScriptCompleted();
}

#else

TEST_F(PageGraphTest, ShortNamesOnlyLeadToTheUnpackOffer) {
  machine.files.DeleteFile("D:\\SETUP\\LongFilename.txt");
  ui.Click(101, IDC_WELCOME_NEXT);
  ui.Click(115, IDC_NOLFN_PREVIOUS);
  ui.Click(101, IDC_WELCOME_NEXT);
  ui.Click(115, IDC_NOLFN_UNPACK);
  EXPECT_TRUE(Run());
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{101, 115, 101, 115}));
  auto runs = machine.shell.Executions();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].verb, "open");
  EXPECT_EQ(runs[0].file, "D:\\SETUP/MintPkg.exe");
  EXPECT_EQ(runs[0].parameters, "");
  EXPECT_EQ(runs[0].directory, ".");
  EXPECT_EQ(runs[0].show, platform::SHOW_NORMAL);
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, AFolderNamedLikeTheProbeFileCountsAsFound) {
  machine.files.DeleteFile("D:\\SETUP\\LongFilename.txt");
  machine.files.MakeFolders("D:\\SETUP\\LongFilename.txt");
  ui.Click(101, IDC_WELCOME_NEXT);
  ui.PressCloseBox(116);
  Run();
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{101, 116}));
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, LicenceExitEndsTheWizard) {
  ui.Click(116, IDC_LICENCE_EXIT);
  EXPECT_TRUE(Run(116));
  EXPECT_EQ(ui.PagesOpened(), std::vector<int>{116});
  ExpectScriptCompleted();
}

TEST_F(PageGraphTest, InstallTypeFollowsTheRadioButtonsAndIsShownAgain) {
  ui.Check(114, [&](platform::Window page) {
    EXPECT_TRUE(ui.IsChecked(page, IDC_TYPE_CD));
    EXPECT_FALSE(ui.IsChecked(page, IDC_TYPE_FULL));
  });
  ui.Click(114, IDC_TYPE_FULL);
  ui.Check(114, [&](platform::Window) { EXPECT_EQ(InstallType, INSTALL_FULL); });
  ui.Click(114, IDC_TYPE_NEXT);
  ui.Click(106, IDC_TARGET_PREVIOUS);
  ui.Check(114, [&](platform::Window page) {
    EXPECT_FALSE(ui.IsChecked(page, IDC_TYPE_CD));
    EXPECT_TRUE(ui.IsChecked(page, IDC_TYPE_FULL));
  });
  ui.Click(114, IDC_TYPE_CD);
  ui.PressCloseBox(114);
  Run(114);
  EXPECT_EQ(InstallType, INSTALL_CD);
  ExpectScriptCompleted();
}

#endif

}  // namespace
