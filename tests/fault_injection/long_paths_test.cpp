// Composed paths at the installer's 300-character limit: a long source
// root, a long target root, long shell folders from the registry and a long
// stored folder. An entry whose path would not fit fails as one of its kind;
// nothing is ever written under a cut name or outside where it belongs, a
// completed install logs exactly what it made, and an undo leaves the
// machine as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "installer/wizard/stored_target_root.h"
#include "platform/registry.h"
#include "tests/fault_injection/fault_fixture.h"
#include "tests/support/run_messages.h"

namespace fault_injection {
namespace {

using sim_install::kFilesQuestion;
using sim_install::kFontsQuestion;
using sim_install::kNoLogWarning;
// A folder path of exactly length characters below base.
std::string LongFolder(const std::string& base, std::size_t length) {
  std::string path = base;
  while (path.size() < length) path += "\\Long Folder Name";
  // The loop adds 17 characters at a time and can overshoot, so the path is cut back. The cut may
  // end on a backslash or a blank, which 'x' then replaces: "C:\Stored" has 9 characters, 17
  // pieces bring it to 298, and character 299 would be a lone backslash. A base longer than length
  // would be cut itself.
  path.resize(length);
  while (path.back() == '\\' || path.back() == ' ') path.back() = 'x';
  return path;
}

// Undone stands for a run that returns 0; the other two return 1 and differ in whether the
// uninstall log has any text.
enum class Outcome { Undone, Completed, CompletedWithoutLog };

struct LongCase {
  const char* rule;
  // Runs before the snapshot is taken, so the folders it changes belong to the state an undo must
  // restore.
  std::function<void(FaultInjectionTest&)> setUp;
  Answers answers;
  Outcome outcome;
  // Texts that must be among the boxes shown. Further boxes do not fail the case, and an empty
  // list demands none.
  std::vector<std::string> boxes;
};
std::ostream& operator<<(std::ostream& out, const LongCase& c) { return out << c.rule; }

class LongPaths : public FaultInjectionTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongPaths, FailAsTheirKindAndWriteNothingUnderACutName) {
  const LongCase& c = GetParam();
  c.setUp(*this);
  const platform::sim::MachineSnapshot before = Snapshot();
  ui.answers = c.answers;
  const int result = RunInstallOfProduct();

  // Checked for every outcome, because a completed run with failed entries could also have left
  // something under a cut name.
  ExpectOnlyIntendedEntriesAdded(before);
  const std::vector<std::string> boxes = ui.Boxes();
  for (const std::string& box : c.boxes)
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), box), boxes.end()) << "no box " << box;
  switch (c.outcome) {
    case Outcome::Undone:
      EXPECT_EQ(result, 0);
      ExpectUndoneTo(before);
      break;
    case Outcome::Completed:
      EXPECT_EQ(result, 1);
      ExpectLogListsWhatWasCreated(before);
      break;
    case Outcome::CompletedWithoutLog:
      EXPECT_EQ(result, 1);
      EXPECT_EQ(UninstallLog(), "");
      break;
  }
}

const Answers kYes{true, 0};
const Answers kNo{false, 0};

// A root of 299 characters leaves no room in the buffer even for a separator. The log adds
// "\PM.UNI", 7 characters: 250 + 7 = 257 fits, 295 + 7 = 302 does not. Tests are named by index
// because the rule texts hold blanks, which GoogleTest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Roots, LongPaths,
    ::testing::Values(
        LongCase{"source root of 240: the deep entries fail, Yes completes",
                 [](FaultInjectionTest& t) { t.UseSourceRoot(LongFolder("D:\\Setup", 240)); }, kYes,
                 Outcome::Completed, {kFilesQuestion}},
        LongCase{"source root of 240: No undoes",
                 [](FaultInjectionTest& t) { t.UseSourceRoot(LongFolder("D:\\Setup", 240)); }, kNo,
                 Outcome::Undone, {kFilesQuestion}},
        LongCase{"source root of 299: every copy fails, No undoes",
                 [](FaultInjectionTest& t) { t.UseSourceRoot(LongFolder("D:\\Setup", 299)); }, kNo,
                 Outcome::Undone, {kFilesQuestion}},
        LongCase{"target root of 250: the deep entries fail, Yes completes",
                 [](FaultInjectionTest& t) { t.UseTargetRoot(LongFolder("C:\\Program Files", 250)); }, kYes,
                 Outcome::Completed, {kFilesQuestion}},
        LongCase{"target root of 295: no log fits, the warning comes",
                 [](FaultInjectionTest& t) { t.UseTargetRoot(LongFolder("C:\\Program Files", 295)); }, kYes,
                 Outcome::CompletedWithoutLog, {kFilesQuestion, kNoLogWarning}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    ShellFolders, LongPaths,
    ::testing::Values(
        LongCase{"fonts folder of 290: the fonts fail, Yes completes",
                 [](FaultInjectionTest& t) { t.UseShellFolder("Fonts", LongFolder("C:\\WINDOWS\\FONTS", 290)); },
                 kYes, Outcome::Completed, {kFontsQuestion}},
        LongCase{"programs folder of 290: no group fits, the install completes",
                 [](FaultInjectionTest& t) {
                   // The group adds "\Nimbra Pagemint", 16 characters, and 290 + 16 = 306 is past
                   // the limit.
                   t.UseShellFolder("Programs", LongFolder("C:\\WINDOWS\\Start Menu\\Programs", 290));
                 },
                 kYes, Outcome::Completed, {}},
        LongCase{"programs value of 320 bytes: it is not read, the install completes",
                 [](FaultInjectionTest& t) {
                   // Here the stored value alone is longer than the buffer, before any group name
                   // is added.
                   t.UseShellFolder("Programs", LongFolder("C:\\WINDOWS\\Start Menu\\Programs", 320));
                 },
                 kYes, Outcome::Completed, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The stored folder: a value longer than the buffer, or without its
// terminator, is read as at most 299 characters and always terminated.
TEST_F(FaultInjectionTest, AStoredFolderLongerThanTheBufferIsReadBounded) {
  const std::string folder = LongFolder("C:\\Stored", 299);
  machine.files.MakeFolders(folder);
  // 299 stores the bare folder, 300 adds one Q and leaves a full buffer no room for a terminator,
  // and 420 adds 121. The Qs start at character 300, so a read cut to 299 yields the folder again.
  for (const std::size_t bytes : {std::size_t{299}, std::size_t{300}, std::size_t{420}}) {
    std::string value = folder;
    value.resize(bytes, 'Q');  // no terminator
    platform::RegKey key = 0;
    ASSERT_EQ(machine.registry.CreateKey(platform::REG_ROOT_CURRENT_USER, "Software\\Nimbra\\Pagemint\\Startup",
                                         &key),
              0);
    // The size passed leaves out the zero that follows the text in memory, so the stored value has
    // none.
    machine.registry.SetValue(key, "InstallDir", platform::REG_TYPE_SZ, value.data(),
                              static_cast<std::uint32_t>(value.size()));
    machine.registry.CloseKey(key);

    // The buffer sits between guards that must stay intact.
    struct {
      char before[16];
      char target[PATH_BUFFER_SIZE];
      char after[16];
    } frame;
    // Filling target as well leaves the terminator of the ten-character default as its only zero.
    // A copy that overwrites it without ending the text is then caught by the search below.
    std::memset(&frame, '#', sizeof frame);
    std::strcpy(frame.target, "C:\\Default");
    const int taken = LoadStoredTargetRoot(frame.target);
    EXPECT_EQ(std::string(frame.before, 16), std::string(16, '#')) << bytes;
    EXPECT_EQ(std::string(frame.after, 16), std::string(16, '#')) << bytes;
    // This has to stop the test, since building a string from unterminated text would read past
    // the buffer.
    ASSERT_NE(std::memchr(frame.target, '\0', PATH_BUFFER_SIZE), nullptr) << bytes;
    if (taken) {
      // Taking the whole folder and leaving the default alone both pass; a mixture of the two does
      // not.
      EXPECT_EQ(std::string(frame.target), folder) << bytes;
    } else {
      EXPECT_STREQ(frame.target, "C:\\Default") << bytes;
    }
  }
}

}  // namespace
}  // namespace fault_injection
