// The target-folder page (106), the confirm page (107) and the check of the
// target folder before the install.
#include <cstring>
#include <string>
#include <vector>

#include "installer/engine/shared_state.h"
#include "installer/wizard/page_switch.h"
#include "installer/wizard/progress_page.h"
#include "installer/wizard/target_folder.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard_resources.h"

namespace {

using platform::MessageBoxAnswer;

// The expected texts are written out in full here, so a change of wording in ValidateTargetRoot
// has to be made here too.
const char kRefusedText[] =
    "Your target directory name should not contain any of the \ncharacters: \\ / : * ? \" < > |, "
    "or ASCII codes below 32.";
const char kNotFolderText[] = "Non-directory file found in path, try a different directory";
const char kCreateQuestion[] = "Target folder could not be found - Create?";
const char kNotCreatedText[] =
    "Error - Target directory could not be created.\nMake sure your directory name does not "
    "contain\nany of the characters: \\ / : * ? \" < > |, or ASCII\ncodes below 32.";

// Adds one existing folder and one file inside it to the fixture's machine, which gives
// ValidateTargetRoot a case for each branch: folder found, file found, nothing found.
class TargetFolderTest : public WizardTest {
 protected:
  TargetFolderTest() {
    machine.files.MakeFolders("C:\\Existing");
    machine.files.PutFile("C:\\Existing\\file.txt", "x");
  }

  // ValidateTargetRoot on the open confirm page, answering its questions.
  int Validate(const std::string& target, std::vector<MessageBoxAnswer> answers) {
    // ValidateTargetRoot returns -1, 0 or 1, so a 99 coming back means the check step did not run.
    int result = 99;
    ui.Check(107, [&](platform::Window page) { result = ValidateTargetRoot(page, target.c_str()); });
    // The answers stand behind the check step because the boxes come up while that step is
    // running; the close box comes last and ends the page.
    for (MessageBoxAnswer a : answers) ui.Answer(a);
    ui.PressCloseBox(107);
    RunWizardPages(IDD_CONFIRM);
    return result;
  }
};

TEST_F(TargetFolderTest, RefusesControlBytesAndReservedCharacters) {
  // The literals are split before "b" because b is a hex digit: "\x01b" would be read as the
  // single byte 0x1B, and "\x1fb" would not fit a byte.
  const std::string refused[] = {"C:\\a*b", "C:\\a?b", "C:\\a<b", "C:\\a>b", "C:\\a|b",
                                 "C:\\a\"b", "C:\\a\tb", "C:\\a\x01" "b", "C:\\a\x1f" "b"};
  for (const std::string& target : refused) {
    SCOPED_TRACE(target);
    // Each row gets its own script and box record, so the count of one box below belongs to this
    // name alone.
    platform::sim::CSimUi rowUi;
    machine.SetUi(&rowUi);
    DefineWizardTemplates(rowUi);
    int result = 99;
    rowUi.Check(107, [&](platform::Window page) { result = ValidateTargetRoot(page, target.c_str()); });
    rowUi.Answer(MessageBoxAnswer::Ok);
    rowUi.PressCloseBox(107);
    RunWizardPages(IDD_CONFIRM);
    EXPECT_EQ(result, 0);
    auto boxes = rowUi.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kRefusedText);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].ownerTemplate, IDD_CONFIRM);
    // The refusal comes before the lookup and the create question, so nothing may have been made
    // on the disk.
    EXPECT_FALSE(machine.files.Exists(target));
    EXPECT_TRUE(rowUi.Errors().empty()) << ::testing::PrintToString(rowUi.Errors());
  }
  // The last rowUi went out of scope with the loop, so the machine must be given the fixture's ui
  // again.
  machine.SetUi(&ui);
}

TEST_F(TargetFolderTest, AcceptsAccentedLettersAndSeparators) {
  // The accented bytes are 0xE9 (233) and 0xF6 (246), far above the refused range of 1 to 31. The
  // second colon and the forward slash pass as well. No split is needed here, since neither / nor
  // g is a hex digit.
  const std::string accented = "C:\\Caf\xe9/Pr\xf6gramme:x";
  EXPECT_EQ(Validate(accented, {MessageBoxAnswer::No}), 0);
  // The question, not the refusal: the name itself passed.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCreateQuestion});
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, TakesAnExistingFolderWithoutAQuestion) {
  // A folder that is already there gives -1, which callers can tell from the 1 for a folder just
  // created.
  EXPECT_EQ(Validate("C:\\Existing", {}), -1);
  EXPECT_TRUE(ui.MessageBoxes().empty());
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, RefusesAnExistingFile) {
  // The name is found but lacks the directory attribute, so the result is 0 after an error box,
  // without the offer to create it.
  EXPECT_EQ(Validate("C:\\Existing\\file.txt", {MessageBoxAnswer::Ok}), 0);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].text, kNotFolderText);
  EXPECT_EQ(ui.MessageBoxes()[0].title, "Error");
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, CreatesAMissingFolderOnlyWhenTheUserAgrees) {
  EXPECT_EQ(Validate("C:\\Existing\\New\\Deeper", {MessageBoxAnswer::No}), 0);
  // The upper of the two missing levels is looked up, which would also show a path that was made
  // only in part.
  EXPECT_FALSE(machine.files.Exists("C:\\Existing\\New"));
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kCreateQuestion);
  EXPECT_EQ(boxes[0].title, "Warning");
  EXPECT_EQ(boxes[0].buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[0].ownerTemplate, IDD_CONFIRM);

  // The first ui has played its script and holds the box from the No run. A second one lets the
  // same path be tried again with Yes, and its box count starts at zero.
  platform::sim::CSimUi yesUi;
  machine.SetUi(&yesUi);
  DefineWizardTemplates(yesUi);
  int result = 99;
  yesUi.Check(107, [&](platform::Window page) {
    result = ValidateTargetRoot(page, "C:\\Existing\\New\\Deeper");
  });
  yesUi.Answer(MessageBoxAnswer::Yes);
  yesUi.PressCloseBox(107);
  RunWizardPages(IDD_CONFIRM);
  EXPECT_EQ(result, 1);
  // Both missing levels, New and then Deeper, come from the one call and the one question.
  EXPECT_TRUE(machine.files.Exists("C:\\Existing\\New\\Deeper"));
  EXPECT_EQ(yesUi.MessageBoxes().size(), 1u);
  machine.SetUi(&ui);
}

// An empty name has no byte to refuse and is not found, so it gets as far as the create question,
// just like a path on a missing drive. Yes then leads to CreateDirectoryPath, whose 0 brings up
// the second box and the result 0.
TEST_F(TargetFolderTest, ReportsAFolderThatCannotBeCreated) {
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {{"empty_field", ""}, {"no_such_drive", "Q:\\Pagemint"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sim::CSimUi rowUi;
    machine.SetUi(&rowUi);
    DefineWizardTemplates(rowUi);
    int result = 99;
    rowUi.Check(107, [&](platform::Window page) { result = ValidateTargetRoot(page, c.target.c_str()); });
    rowUi.Answer(MessageBoxAnswer::Yes);
    rowUi.Answer(MessageBoxAnswer::Ok);
    rowUi.PressCloseBox(107);
    RunWizardPages(IDD_CONFIRM);
    EXPECT_EQ(result, 0);
    std::vector<std::string> texts;
    for (const auto& box : rowUi.MessageBoxes()) texts.push_back(box.text);
    // The extra parentheses keep the comma between the braces from being taken as a macro argument
    // separator.
    EXPECT_EQ(texts, (std::vector<std::string>{kCreateQuestion, kNotCreatedText}));
    EXPECT_TRUE(rowUi.Errors().empty()) << ::testing::PrintToString(rowUi.Errors());
  }
  machine.SetUi(&ui);
}

// ---- page 106 ----

TEST_F(TargetFolderTest, TheFieldShowsTargetRootAndTypingKeepsItsFirst99Characters) {
  // This makes 153 characters; the 99 that are kept are "C:\" and 96 times t.
  const std::string typed = "C:\\" + std::string(150, 't');
  ui.Check(106, [&](platform::Window page) {
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), DefaultTargetRoot);
  });
  ui.Type(106, IDC_TARGET_FIELD, typed);
  // TargetRoot follows the typing while the page is still open, before Next is clicked.
  ui.Check(106, [&](platform::Window page) {
    EXPECT_EQ(std::string(TargetRoot), typed.substr(0, 99));
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), typed);  // the field keeps what was typed
  });
  ui.Click(106, IDC_TARGET_NEXT);
  ui.Check(107, [&](platform::Window page) {
    EXPECT_EQ(ui.TextOf(page, IDC_CONFIRM_FOLDER), typed.substr(0, 99));
  });
  ui.Click(107, IDC_CONFIRM_PREVIOUS);
  // Going back opens page 106 anew and fills the field from TargetRoot, so the 153 typed
  // characters are now replaced by the 99 kept ones.
  ui.Check(106, [&](platform::Window page) {
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), typed.substr(0, 99));
  });
  ui.PressCloseBox(106);
  RunWizardPages(IDD_TARGET_FOLDER);
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, AStoredFolderOfMoreThan99CharactersIsOfferedCut) {
  const std::string stored = "C:\\" + std::string(140, 's');
  // The 143 characters are put straight into TargetRoot, past the field's own limit. Opening and
  // closing the page without typing is enough to cut them to 99.
  std::strcpy(TargetRoot, stored.c_str());
  ui.PressCloseBox(106);
  RunWizardPages(IDD_TARGET_FOLDER);
  EXPECT_EQ(std::string(TargetRoot), stored.substr(0, 99));
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, ResetGivesTheDefaultAlsoAfterAStoredFolder) {
  std::strcpy(TargetRoot, "C:\\Existing");
  ui.Click(106, IDC_TARGET_RESET);
  ui.Check(106, [&](platform::Window page) {
    // The default is spelled out instead of using DefaultTargetRoot, so a changed constant makes
    // this test fail.
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), "C:\\Program Files\\Nimbra\\Pagemint");
    EXPECT_STREQ(TargetRoot, "C:\\Program Files\\Nimbra\\Pagemint");
  });
  ui.PressCloseBox(106);
  RunWizardPages(IDD_TARGET_FOLDER);
  ExpectScriptCompleted();
}

// Four picker results serve three clicks. The first click takes the cancel, the second takes the
// item without a path and then E:\Picked, and the third takes the long folder, whose 123
// characters are cut to 99.
TEST_F(TargetFolderTest, BrowseTakesTheChosenFolderAndCancelChangesNothing) {
  const std::string longPick = "E:\\" + std::string(120, 'b');
  machine.shell.QueuePickerCancel();
  machine.shell.QueuePickedItemWithoutPath();  // asked again after this one
  machine.shell.QueuePickedFolder("E:\\Picked");
  machine.shell.QueuePickedFolder(longPick);
  ui.Click(106, IDC_TARGET_BROWSE);
  ui.Check(106, [&](platform::Window page) {
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), DefaultTargetRoot);
    EXPECT_STREQ(TargetRoot, DefaultTargetRoot);
  });
  ui.Click(106, IDC_TARGET_BROWSE);
  ui.Check(106, [&](platform::Window page) {
    EXPECT_EQ(ui.TextOf(page, IDC_TARGET_FIELD), "E:\\Picked");
    EXPECT_STREQ(TargetRoot, "E:\\Picked");
  });
  ui.Click(106, IDC_TARGET_BROWSE);
  ui.Check(106, [&](platform::Window) { EXPECT_EQ(std::string(TargetRoot), longPick.substr(0, 99)); });
  ui.PressCloseBox(106);
  RunWizardPages(IDD_TARGET_FOLDER);
  EXPECT_EQ(machine.shell.PickerTitles(), std::vector<std::string>(4, "Select a folder"));
  // No picked item may be left outstanding, including the one that had no path.
  EXPECT_EQ(machine.shell.OutstandingItems(), 0);
  ExpectScriptCompleted();
}

TEST_F(TargetFolderTest, APageWithoutItsFieldEndsTheProgram) {
  // Defining page 106 again replaces the full template that the fixture's constructor put in.
  ui.DefineTemplate(WithoutControl(WizardTemplate(IDD_TARGET_FOLDER), IDC_TARGET_FIELD));
  ui.Answer(MessageBoxAnswer::Ok);
  EXPECT_EQ(RunWizardPages(IDD_TARGET_FOLDER), 1);
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Terminal installer error - Closing program");
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].ownerTemplate, 0);
  EXPECT_EQ(ui.RunMessageLoop(), 0);
  ExpectScriptCompleted();
}

// ---- page 107 ----

int g_runs = 0;
// Stands in for the install and reports success with 1, which takes the wizard on to page 109. A
// plain function captures nothing, so its count lives in a global that each test must reset.
int SucceedingInstall(platform::Window, const char*, const char*) {
  ++g_runs;
  return 1;
}
std::string g_usedTarget;
// Copies the path into a string, so the test can compare it after the run whatever became of the
// caller's buffer.
int RecordingInstall(platform::Window, const char*, const char* targetRoot) {
  g_usedTarget = targetRoot;
  return SucceedingInstall(nullptr, nullptr, nullptr);
}

// The first Install click meets a file and is refused, the second meets a folder. One run and one
// box in the end show that the refusal started nothing and the good folder raised no question.
TEST_F(TargetFolderTest, InstallGoesOnOnlyWithAUsableFolder) {
  g_runs = 0;
  SetInstallRunner(SucceedingInstall);
  std::strcpy(TargetRoot, "C:\\Existing\\file.txt");
  ui.Click(107, IDC_CONFIRM_INSTALL);
  ui.Answer(MessageBoxAnswer::Ok);
  ui.Check(107, [&](platform::Window) { EXPECT_EQ(g_runs, 0); });  // still here
  ui.Click(107, IDC_CONFIRM_PREVIOUS);
  ui.Type(106, IDC_TARGET_FIELD, "C:\\Existing");
  ui.Click(106, IDC_TARGET_NEXT);
  ui.Click(107, IDC_CONFIRM_INSTALL);
  ui.AwaitEnd(108);
  ui.Click(109, IDC_COMPLETE_EXIT);
  EXPECT_EQ(RunWizardPages(IDD_CONFIRM), 1);
  // Page 107 is listed twice, not three times: the refusal keeps it open, and only the way back
  // through 106 opens it again.
  EXPECT_EQ(ui.PagesOpened(), (std::vector<int>{107, 106, 107, 108, 109}));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotFolderText});
  EXPECT_EQ(g_runs, 1);
  ExpectScriptCompleted();
}

// What the field held, what page 107 shows and the install gets, and the
// question asked on the way.
TEST_F(TargetFolderTest, InstallUsesTheFolderWindowsWouldMake) {
  // In the last row "sp ace  " loses its end blanks and "in. ner.." its end dots, the closing
  // separator goes too, and the blanks and dots inside the names stay.
  struct Case {
    const char* typed;
    const char* used;
    bool asked;  // the folder is missing: created on Yes
  } cases[] = {
      {"C:\\Existing\\", "C:\\Existing", false},
      {"C:\\Existing//", "C:\\Existing", false},
      {"C:\\Existing. . ", "C:\\Existing", false},
      {"C:\\Names\\sp ace  ", "C:\\Names\\sp ace", true},
      {"C:\\Names\\sp ace  \\in. ner..\\", "C:\\Names\\sp ace\\in. ner", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new machine for each row keeps folders made by one row from the next. On a shared one,
    // running the last row before the fourth would leave "sp ace" in place, and its question would
    // not be asked.
    platform::sim::CSimMachine m;
    platform::sim::CSimUi rowUi;
    m.SetUi(&rowUi);
    DefineWizardTemplates(rowUi);
    m.files.MakeFolders("C:\\Existing");
    g_runs = 0;
    g_usedTarget.clear();
    SetInstallRunner(RecordingInstall);
    rowUi.Type(106, IDC_TARGET_FIELD, c.typed);
    rowUi.Click(106, IDC_TARGET_NEXT);
    rowUi.Check(107, [&](platform::Window page) {
      EXPECT_EQ(rowUi.TextOf(page, IDC_CONFIRM_FOLDER), c.used);
    });
    rowUi.Click(107, IDC_CONFIRM_INSTALL);
    if (c.asked) rowUi.Answer(MessageBoxAnswer::Yes);
    rowUi.AwaitEnd(108);
    rowUi.Click(109, IDC_COMPLETE_EXIT);
    RunWizardPages(IDD_TARGET_FOLDER);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_usedTarget, c.used);
    EXPECT_EQ(rowUi.MessageBoxes().size(), c.asked ? 1u : 0u);
    platform::FileEntry entry;
    // The folder on the disk must carry the trimmed name too, so that page, install and file
    // system agree.
    EXPECT_TRUE(m.files.FindEntry(c.used, &entry) && (entry.attributes & platform::FILE_ATTR_DIRECTORY));
    EXPECT_TRUE(rowUi.Errors().empty()) << ::testing::PrintToString(rowUi.Errors());
    rowUi.RunMessageLoop();
  }
  machine.SetUi(&ui);
}

// Needs no fixture, since the function works only on the text it is given. Separators that stay
// keep their form: "C:\a. \b.. /c" becomes "C:\a\b/c", with the forward slash as typed.
TEST(TrimTargetFolderName, DropsWhatWindowsDropsFromEachLevel) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"C:\\Program Files\\Nimbra\\Pagemint", "C:\\Program Files\\Nimbra\\Pagemint"},
      {"C:\\Names\\sp ace  ", "C:\\Names\\sp ace"},
      {"C:\\a. \\b.. /c", "C:\\a\\b/c"},
      {"C:\\a\\ . \\b", "C:\\a\\b"},       // a level of blanks and dots names nothing
      {"C:\\a\\   ", "C:\\a"},
      {"..\\.\\x.", "..\\.\\x"},           // the dot levels stay
      {"C:\\New\\\\", "C:\\New"},
      {"C:\\", "C:\\"},                     // a root keeps its separator
      {"C:\\ ", "C:\\"},
      {"\\", "\\"},
      {" lead", " lead"},                  // only the end of a name is trimmed
      {"", ""},
  };
  for (const Case& c : cases) {
    // The name is trimmed in place, so it needs a writable copy; a string literal must not be
    // changed.
    char buffer[300];
    std::strcpy(buffer, c.text);
    TrimTargetFolderName(buffer);
    // The quotes make blanks at the end of the input visible in a failure message.
    EXPECT_STREQ(buffer, c.trimmed) << "from \"" << c.text << "\"";
  }
}

}  // namespace
