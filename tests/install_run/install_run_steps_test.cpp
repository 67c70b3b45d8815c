// What the run writes into the progress page's two lines, entry kind by
// entry kind, and what a completed install of the small product leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "installer/engine/install_run.h"
#include "installer/engine/shared_state.h"
#include "tests/install_run/install_run_fixture.h"
#include "tests/install_run/mini_product.h"

namespace install_run_test {
namespace {

// Expected ahead of the entry's own lines, whatever its kind. Each search is named in the action
// line and its result follows in the status line.
const std::vector<LineText> kPreparation = {
    {Line::Action, "Beginning Install"},
    {Line::Action, "Searching for system directory"},
    {Line::Status, "C:\\WINDOWS\\SYSTEM"},
    {Line::Action, "Searching for font directory"},
    {Line::Status, "C:\\WINDOWS\\FONTS"},
};

// What the lines show: a blank on a line that is already blank changes
// nothing.
const std::vector<LineText> kClosing = {
    {Line::Status, " "},
    {Line::Action, " "},
    {Line::Status, "Adding fonts to registry"},
    {Line::Action, "Adding shortcut"},
    {Line::Status, "Pagemint"},
    {Line::Status, "Uninstaller"},
    {Line::Status, "Readme"},
    {Line::Action, " "},
    {Line::Status, " "},
    {Line::Action, "Creating uninstall file"},
    {Line::Action, " "},
};

// One table entry with the texts that it alone must add to the transcript under the given install
// type.
struct StepCase {
  const char* rule;
  ManifestEntry entry;
  int installType;
  std::vector<LineText> entryLines;  // between preparation and closing
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.rule; }

class EntryLines : public InstallRunTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EntryLines, EachEntryKindWritesItsTexts) {
  const StepCase& c = GetParam();
  std::vector<ManifestEntry> table = {c.entry};
  PutSource(table);
  InstallType = c.installType;
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  // The whole transcript is compared, so a missing, extra or reordered text fails the case. The
  // blanks that open kClosing are changes even for an entry that writes nothing, because the lines
  // then still show the font search.
  std::vector<LineText> expected = kPreparation;
  expected.insert(expected.end(), c.entryLines.begin(), c.entryLines.end());
  expected.insert(expected.end(), kClosing.begin(), kClosing.end());
  EXPECT_EQ(ui.Transcript(), expected);
  EXPECT_TRUE(Boxes().empty());
}

// A left-out entry first shows the action of its kind and then why it is skipped, so both texts
// are expected in that order. The template appears under both install types to show that
// INST_OPTIONAL alone skips nothing, and the readme shows that a CD install still copies entries
// without the flag.
INSTANTIATE_TEST_SUITE_P(
    InstallRun, EntryLines,
    ::testing::Values(
        StepCase{"a folder is created", Entry("Pictures", "", INST_DIRECTORY), INSTALL_FULL,
                 {{Line::Status, "Pictures"}, {Line::Action, "Creating directory"}}},
        StepCase{"an optional folder is left out of a CD install",
                 Entry("MoreTemplates", "", INST_OPTIONAL | INST_DIRECTORY), INSTALL_CD,
                 {{Line::Status, "MoreTemplates"},
                  {Line::Action, "Creating directory"},
                  {Line::Action, "Directory not needed in CD Install"}}},
        StepCase{"a file is copied", Entry("Readme.txt", "", 0), INSTALL_CD,
                 {{Line::Status, "Readme.txt"}, {Line::Action, "Copying File"}}},
        StepCase{"a template is left on the CD", Entry("Card 01.tpl", "", INST_OPTIONAL), INSTALL_CD,
                 {{Line::Status, "Card 01.tpl"},
                  {Line::Action, "Copying File"},
                  {Line::Action, "Template not needed in CD install"}}},
        StepCase{"a template is copied in a full install", Entry("Card 01.tpl", "", INST_OPTIONAL),
                 INSTALL_FULL,
                 {{Line::Status, "Card 01.tpl"}, {Line::Action, "Copying File"}}},
        StepCase{"a font is added", Entry("Mint Sans.ttf", "/Fonts", INST_FONT), INSTALL_FULL,
                 {{Line::Status, "Mint Sans.ttf"},
                  {Line::Action, "Copying font to font directory"},
                  {Line::Action, "Adding font to current system"}}},
        StepCase{"the runtime library goes to the system folder",
                 Entry("MSVCRT40.DLL", "/System", INST_SYSTEM), INSTALL_FULL,
                 {{Line::Status, "MSVCRT40.DLL"},
                  {Line::Action, "Copying file to system directory"}}},
        StepCase{"a shared DLL is added",
                 Entry("PMImage.dll", "/System/SSR Dlls", INST_SYSTEM | INST_NOLOG | INST_SELFREG),
                 INSTALL_FULL,
                 {{Line::Status, "PMImage.dll"},
                  {Line::Action, "Copying file to system directory"},
                  {Line::Action, "Adding DLL to current system"}}},
        StepCase{"a source-only folder writes nothing", Entry("Fonts", "", INST_IGNORE | INST_DIRECTORY),
                 INSTALL_FULL, {}}));

// InstallType is not set here, yet the template lines are expected, so the test relies on a full
// install being in force from the start.
TEST_F(InstallRunTest, FullInstallRecordsEverythingItCreatedNewestFirst) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  // A folder is recorded before what is put into it, so in this reversed order the contents come
  // first: Logo.bmp stands above Pictures, and the links stand above their group. Whoever removes
  // entries from the top down finds each folder's recorded contents already handled.
  EXPECT_EQ(UninstallLog(),
            LogLines({"<UnInstall Infomation>",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Readme File.lnk",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint UnInstall.lnk",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint.lnk",
                      "2 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint",
                      "1 C:\\Program Files\\Nimbra\\Pagemint/MoreTemplates\\Card 01.tpl",
                      "2 C:\\Program Files\\Nimbra\\Pagemint/MoreTemplates",
                      "1 C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL",
                      "1 C:\\Program Files\\Nimbra\\Pagemint/Pictures\\Logo.bmp",
                      "1 C:\\Program Files\\Nimbra\\Pagemint\\Readme.txt",
                      "1 C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe",
                      "1 C:\\Program Files\\Nimbra\\Pagemint\\Pagemint.exe",
                      "2 C:\\Program Files\\Nimbra\\Pagemint/Pictures"}));
  // Fonts and the shared DLL are installed but never recorded.
  EXPECT_TRUE(HasFile(kFont));
  EXPECT_TRUE(HasFile(kSystemDll));
  EXPECT_EQ(DllCalls::registrations, 1);
  EXPECT_EQ(StoredInstallDir(), kTarget);

  std::string target;
  // A link file that exists could still point elsewhere, so its target is read back and compared
  // with the installed program.
  ASSERT_TRUE(machine.shell.ReadLinkTarget(std::string(kGroup) + "\\Pagemint UnInstall.lnk", &target));
  EXPECT_EQ(target, std::string(kTarget) + "\\UnInstall.exe");
  const auto executions = machine.shell.Executions();
  // Stops the test if the count is wrong, since executions[0] does not exist in an empty list.
  ASSERT_EQ(executions.size(), 1u);
  EXPECT_EQ(executions[0].verb, "explore");
  EXPECT_EQ(executions[0].file, "C:\\WINDOWS\\FONTS");
  EXPECT_EQ(executions[0].show, platform::SHOW_MIN_NO_ACTIVATE);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(InstallRunTest, CdInstallLeavesTheTemplatesOnTheCd) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  InstallType = INSTALL_CD;
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  // The folder itself must be absent, not merely empty, since it carries the optional flag as well
  // as the template in it.
  EXPECT_FALSE(HasFile(std::string(kTarget) + "\\MoreTemplates"));
  EXPECT_EQ(UninstallLog().find("MoreTemplates"), std::string::npos);
  // The search before this one would also succeed on an empty log. Finding a complete line, CR LF
  // included, proves that the log was written and the other files were recorded.
  EXPECT_NE(UninstallLog().find("1 C:\\Program Files\\Nimbra\\Pagemint/Pictures\\Logo.bmp\r\n"),
            std::string::npos);
}

TEST_F(InstallRunTest, ReinstallAppendsASectionOfTheLinksOnly) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  ui.AwaitEnd(108);
  ASSERT_EQ(RunOn(table), 1);
  // Kept so that the second log can be checked as this exact text plus a new section, which also
  // shows that the first section is left untouched.
  const std::string first = UninstallLog();
  const int registrations = DllCalls::registrations;

  // The wait is set up anew for the second run, just as it was for the first.
  ui.AwaitEnd(108);
  ASSERT_EQ(RunOn(table), 1);

  // Every file is there already: replaced, not recorded; the group exists.
  EXPECT_EQ(UninstallLog(),
            first + LogLines({"<UnInstall Infomation>",
                              "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Readme File.lnk",
                              "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint UnInstall.lnk",
                              "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint.lnk"}));
  // The shared DLL is registered again although its file was already there; replacing a file does
  // not skip the registration.
  EXPECT_EQ(DllCalls::registrations, registrations + 1);
}

// Over a long manifest the bar is drawn when it comes to look different,
// and then only: every width of the navy part and every percentage the
// positions give appears, in order, each once.
TEST_F(InstallRunTest, TheBarIsDrawnAtEveryChangeOfItsLookAndNeverTheSameTwice) {
  // With 1000 entries the navy part grows by 0.23 pixels an entry, so no width can be jumped over,
  // and the percentage changes every tenth entry. The entries are ignored ones, which need no
  // source files.
  constexpr int kEntries = 1000;  // many more than the bar's 230 steps
  const std::vector<ManifestEntry> table(kEntries, Entry("Skipped", "", INST_IGNORE));
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  // A navy fill opens a new drawing and the label that follows is attached to it. A label painted
  // before the first navy fill has no drawing to join and is passed over.
  std::vector<std::pair<int, std::string>> drawn;  // navy edge, label
  for (const auto& op : ui.Drawing()) {
    if (op.kind == platform::sim::DrawOperation::Kind::Fill && op.color == platform::MakeColor(0, 0, 128))
      drawn.push_back({op.rect.right, ""});
    if (op.kind == platform::sim::DrawOperation::Kind::Label && !drawn.empty()) drawn.back().second = op.text;
  }
  ASSERT_FALSE(drawn.empty());
  std::set<int> edges;
  std::set<std::string> labels;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (i > 0) {
      // The pair differs when either the edge or the label does. A percentage may change at the
      // same width, which is why the edge is only required not to shrink.
      EXPECT_NE(drawn[i], drawn[i - 1]) << "drawing " << i << " repeats the one before";
      EXPECT_GE(drawn[i].first, drawn[i - 1].first);
    }
    edges.insert(drawn[i].first);
    labels.insert(drawn[i].second);
  }
  EXPECT_EQ(static_cast<int>(edges.size()), 230) << "every width from 1 to 230 pixels";
  // 230 different whole numbers that start at 1 and, as the edges do not shrink, end at the last
  // drawing's 230 can only be all the widths between them.
  EXPECT_EQ(*edges.begin(), 1);
  EXPECT_EQ(drawn.back(), std::make_pair(230, std::string("100%")));
  // The first step shows at entry 5 (230 * 5 / 1000 = 1), at 0 %.
  for (int percent = 0; percent <= 100; ++percent)
    EXPECT_EQ(labels.count(std::to_string(percent) + "%"), 1u) << percent;
  // The width changes 230 times and the percentage 100 times, so there are at most 330 different
  // looks. Painting at each entry from the fifth on would give 996.
  EXPECT_LT(drawn.size(), 340u);
  // Each drawing context that was opened must have been closed again by the end of the run.
  EXPECT_EQ(ui.OpenDrawingContexts(), 0);
}

// With no entries ProgressTotal is 0 and there is no percentage to work out, so the bar must not
// be drawn at all. The links, the log and the stored folder do not depend on the table and are
// still expected.
TEST_F(InstallRunTest, AnEmptyManifestPaintsNothingAndStillFinishes) {
  ui.AwaitEnd(108);

  // A null table is allowed with a count of 0, since no entry is then read from it.
  EXPECT_EQ(RunOn(nullptr, 0), 1);

  EXPECT_TRUE(ui.Drawing().empty());
  EXPECT_EQ(ProgressPos.load(), 0);
  EXPECT_EQ(UninstallLog(),
            LogLines({"<UnInstall Infomation>",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Readme File.lnk",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint UnInstall.lnk",
                      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint.lnk",
                      "2 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint"}));
  EXPECT_EQ(StoredInstallDir(), kTarget);
}

TEST_F(InstallRunTest, TheBarIsPaintedAfterEveryEntryIgnoredOnesIncluded) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  std::vector<std::string> expected;
  // Whole-number division gives 7, 15, 23 and so on up to 100. Each step is more than 7 percent,
  // so no two neighbouring labels are equal and all 13 entries show up as paintings.
  for (int n = 1; n <= 13; ++n) expected.push_back(std::to_string(n * 100 / 13) + "%");
  EXPECT_EQ(ProgressLabels(), expected);
  EXPECT_EQ(ProgressPos.load(), 13);
  EXPECT_EQ(ui.OpenDrawingContexts(), 0);
}

// Every entry's texts are on the page by the time its bar is painted, before
// the next entry is handled, also where a text repeats the one before or
// follows a failure; and no text is sent to a line that already shows it.
TEST_F(InstallRunTest, EachEntryShowsItsTextsBeforeTheNextOneAndNoTextIsSentTwice) {
  // The order matters: three plain files in a row repeat an action text, an ignored entry stands
  // between two that write, and a copy follows the failing library. With 12 entries the percentage
  // changes at each one, so every entry gets its own painting.
  const std::vector<ManifestEntry> table = {
      Entry("Pictures", "", INST_DIRECTORY),
      Entry("Pagemint.exe", "", 0),
      Entry("Readme.txt", "", 0),
      Entry("Logo.bmp", "/Pictures", 0),
      Entry("Fonts", "", INST_IGNORE | INST_DIRECTORY),
      Entry("Mint Sans.ttf", "/Fonts", INST_FONT),
      Entry("MSVCRT40.DLL", "/System", INST_SYSTEM),  // not in the source: fails unquestioned
      Entry("UnInstall.exe", "", 0),
      Entry("PMImage.dll", "/System/SSR Dlls", INST_SYSTEM | INST_NOLOG | INST_SELFREG),
      Entry("MoreTemplates", "", INST_OPTIONAL | INST_DIRECTORY),
      Entry("Card 01.tpl", "/MoreTemplates", INST_OPTIONAL),
      Entry("Licence.txt", "", 0),
  };
  std::vector<ManifestEntry> source = table;
  // Index 6 is MSVCRT40.DLL. Removing it from the source alone makes its copy fail while the
  // install table still lists it; the index must be adjusted if entries are added above it.
  source.erase(source.begin() + 6);
  PutSource(source);
  // Chosen so that the two optional entries end on their "not needed" texts.
  InstallType = INSTALL_CD;
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  // One row for each table entry, in table order, holding the last texts that entry left. The row
  // after the failed library shows that its error text does not stay on the page.
  const std::vector<LinesAtPaint> expected = {
      {"Creating directory", "Pictures"},
      {"Copying File", "Pagemint.exe"},
      {"Copying File", "Readme.txt"},
      {"Copying File", "Logo.bmp"},
      {"Copying File", "Logo.bmp"},  // an ignored entry writes nothing
      {"Adding font to current system", "Mint Sans.ttf"},
      {"Couldn't copy file", "MSVCRT40.DLL"},
      {"Copying File", "UnInstall.exe"},
      {"Adding DLL to current system", "PMImage.dll"},
      {"Directory not needed in CD Install", "MoreTemplates"},
      {"Template not needed in CD install", "Card 01.tpl"},
      {"Copying File", "Licence.txt"},
  };
  EXPECT_EQ(ui.LinesAtPaints(), expected);
  // A repeat would not show in the rows above, since the lines would look the same; the separate
  // counter is what reveals it.
  EXPECT_EQ(ui.RepeatedTexts(), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(InstallRunTest, ANewerFileInTheTargetIsKeptAndNotRecorded) {
  const std::vector<ManifestEntry> table = MiniProduct();
  PutSource(table);
  const std::string readme = std::string(kTarget) + "\\Readme.txt";
  // One unit later than the source is enough to count as newer. The different text shows
  // afterwards which of the two files survived, and the file has to be there before the run
  // starts.
  machine.files.PutFile(readme, "the user's own readme", platform::FILE_ATTR_ARCHIVE, kSourceTime + 1);
  ui.AwaitEnd(108);

  ASSERT_EQ(RunOn(table), 1);

  std::string contents;
  ASSERT_TRUE(machine.files.GetFile(readme, &contents));
  EXPECT_EQ(contents, "the user's own readme");
  // A logged path is one the install made, so the user's file must not be among them. The search
  // cannot hit the shortcut, whose name is "Readme File.lnk".
  EXPECT_EQ(UninstallLog().find("Readme.txt"), std::string::npos);
  // Keeping a newer file is not a failure, so no question is asked.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(InstallRunTest, TheRuntimeLibraryFailingIsShownButNeverQuestioned) {
  // The source has the readme but not the runtime library.
  std::vector<ManifestEntry> table = {Entry("MSVCRT40.DLL", "/System", INST_SYSTEM),
                                      Entry("Readme.txt", "", 0)};
  // Passes only the second entry, the readme, so the library in front of it has no source file and
  // its copy fails.
  PutSource(&table[1], 1);
  ui.AwaitEnd(108);

  EXPECT_EQ(RunOn(table), 1);

  // The later readme overwrites the failure text, so it is looked for among all action texts and
  // not on the final page.
  const auto actions = ui.Texts(Line::Action);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "Couldn't copy file"), actions.end());
  EXPECT_TRUE(Boxes().empty());
  // The failed entry does not stop the run from finishing: the log is still written.
  EXPECT_FALSE(UninstallLog().empty());
}

}  // namespace
}  // namespace install_run_test
