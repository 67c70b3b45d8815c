// Reading "PM.UNI" and "PM.JNL" into the removal plan: the order of the
// plan, and which lines are taken and which passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "installer/uninstaller/tests/uninstall_fixture.h"
#include "installer/uninstaller/uninstall_plan.h"

namespace uninstall_test {
namespace {

class LogReading : public UninstallTest {
 protected:
  // The plan as "kind path" lines, head first.
  std::vector<std::string> Plan(int* result = nullptr) {
    UninstallPlan plan;
    const int r = ReadUninstallPlan(kTarget, &plan);
    if (result) *result = r;
    std::vector<std::string> lines;
    for (ActionList e = plan.head; e && e->kind != ACTION_END; e = e->next)
      lines.push_back(std::to_string(e->kind) + " " + e->path);
    passedOver = plan.passedOver;
    EXPECT_EQ(static_cast<int>(lines.size()), plan.entries);
    FreeUninstallPlan(&plan);
    return lines;
  }
  int passedOver = 0;
};

TEST_F(LogReading, JournalLastToFirstThenSectionsNewestFirstTopToBottom) {
  PutLog(Lines({"<UnInstall Infomation>", "1 C:\\A\\old file", "2 C:\\A",
                "<UnInstall Infomation>", "1 C:\\B\\new file", "2 C:\\B"}));
  PutLog(Lines({"2 C:\\J", "1 C:\\J\\first", "1 C:\\J\\second"}), "PM.JNL");
  int result = 0;
  EXPECT_EQ(Plan(&result),
            (std::vector<std::string>{"1 C:\\J\\second", "1 C:\\J\\first", "2 C:\\J",
                                      "1 C:\\B\\new file", "2 C:\\B", "1 C:\\A\\old file",
                                      "2 C:\\A"}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(passedOver, 0);
}

TEST_F(LogReading, EitherFileAloneIsEnoughAndNeitherIsNothing) {
  int result = -2;
  EXPECT_TRUE(Plan(&result).empty());
  EXPECT_EQ(result, 0);

  PutLog(Lines({"1 C:\\J\\only"}), "PM.JNL");
  EXPECT_EQ(Plan(&result), (std::vector<std::string>{"1 C:\\J\\only"}));
  EXPECT_EQ(result, 1);
}

struct DamagedCase {
  const char* name;
  std::string contents;
  std::vector<std::string> taken;
  int passedOver;
  // A log with no usable line, or more damaged lines than usable ones, is
  // refused whole: nothing of it is acted on.
  int result = 1;
};
// Test names carry the case; a failure message names it too.
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }


class DamagedLog : public LogReading, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedLog, TakesOnlyWholeActionLines) {
  PutLog(GetParam().contents);
  int result = 0;
  EXPECT_EQ(Plan(&result), GetParam().taken);
  EXPECT_EQ(passedOver, GetParam().passedOver);
  EXPECT_EQ(result, GetParam().result);
}

const std::string kHeader = "<UnInstall Infomation>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedLog,
    ::testing::Values(
        DamagedCase{"Empty", "", {}, 0, PLAN_DAMAGED},
        DamagedCase{"HeaderOnly", kHeader, {}, 0},
        // The end of the last line is missing: its path may be cut short.
        DamagedCase{"CutLastLine", kHeader + "1 C:\\P\\Readme.txt\r\n1 C:\\P\\Pagem",
                    {"1 C:\\P\\Readme.txt"}, 1},
        DamagedCase{"CutAfterCr", kHeader + "1 C:\\P\\Readme.txt\r", {}, 1},
        // Every CR LF turned into a bare CR, or the text saved as UTF-16:
        // not one usable line.
        DamagedCase{"OnlyBareCrs", kHeader.substr(0, kHeader.size() - 1) + "1 C:\\P\\a.txt\r1 C:\\P\\b.txt\r",
                    {}, 1, PLAN_DAMAGED},
        DamagedCase{"Utf16", std::string("<\0U\0\r\0\n\0001\0 \0C\0:\0\\\0a\0\r\0\n\0", 24), {}, 3,
                    PLAN_DAMAGED},
        DamagedCase{"CrWithoutLf", kHeader + "1 C:\\P\\a.txt\r1 C:\\P\\b.txt\r\n1 C:\\P\\c.txt\r\n",
                    {"1 C:\\P\\c.txt"}, 1},
        DamagedCase{"LfWithoutCr", kHeader + "1 C:\\P\\a.txt\n", {"1 C:\\P\\a.txt"}, 0},
        DamagedCase{"PathWithSpaces", kHeader + "1 C:\\Start Menu\\Nimbra Pagemint\\Readme File.lnk\r\n",
                    {"1 C:\\Start Menu\\Nimbra Pagemint\\Readme File.lnk"}, 0},
        DamagedCase{"MixedSeparators", kHeader + "2 C:\\P/Pictures\r\n2 \\\\server\\share\\P\r\n",
                    {"2 C:\\P/Pictures", "2 \\\\server\\share\\P"}, 0},
        DamagedCase{"KindsOtherThanOneToFour",
                    kHeader + "0 C:\\P\\a\r\n5 C:\\P\\b\r\n12 C:\\P\\c\r\n01 C:\\P\\d\r\n-1 C:\\P\\e\r\n"
                              "4 C:\\W\\x.dll\r\n",
                    {}, 5, PLAN_DAMAGED},
        DamagedCase{"NotOneSpace", kHeader + "1  C:\\P\\a\r\n1\tC:\\P\\b\r\n1C:\\P\\c\r\n1 \r\n", {}, 4,
                    PLAN_DAMAGED},
        DamagedCase{"RelativePaths", kHeader + "1 Readme.txt\r\n1 \\P\\a\r\n1 C:a\r\n1 ..\\a\r\n", {}, 4,
                    PLAN_DAMAGED},
        // A journal line cut by a kill, ended by the next line's "|";
        // wildcards and other characters that no name holds.
        DamagedCase{"CharactersNoNameHolds",
                    kHeader + "1 C:\\P\\Pag|\r\n1 C:\\P\\*.txt\r\n1 C:\\P\\a?\r\n1 C:\\P\\<a>\r\n"
                              "1 C:\\P\\\"a\"\r\n1 C:\\P\\tab\there\r\n1 C:\\P\\ok\r\n",
                    {}, 6, PLAN_DAMAGED},
        DamagedCase{"AFewCharactersNoNameHolds",
                    kHeader + "1 C:\\P\\Pag|\r\n1 C:\\P\\*.txt\r\n1 C:\\P\\ok\r\n1 C:\\P\\fine\r\n",
                    {"1 C:\\P\\ok", "1 C:\\P\\fine"}, 2},
        DamagedCase{"NulInsidePath", kHeader + std::string("1 C:\\P\\a.txt\0.exe\r\n", 19), {}, 1},
        DamagedCase{"TooLongForAnyPath", kHeader + "1 C:\\" + std::string(400, 'x') + "\r\n1 C:\\ok\r\n",
                    {"1 C:\\ok"}, 1},
        DamagedCase{"HeaderMisspeltOrIndented",
                    "<UnInstall Information>\r\n <UnInstall Infomation>\r\n1 C:\\P\\a\r\n1 C:\\P\\b\r\n",
                    {"1 C:\\P\\a", "1 C:\\P\\b"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogReading, GarbageSwallowsTheLineItRunsIntoAndTooMuchOfItIsRefused) {
  // Bytes of every value, LFs now and then, long stretches without one.
  const auto garbage = [](std::size_t size, bool lineEnds) {
    std::string text;
    unsigned seed = 12345;
    while (text.size() < size) {
      seed = seed * 1103515245u + 12345u;
      const char c = static_cast<char>(seed >> 16);
      text.push_back(!lineEnds && c == '\n' ? 'x' : c);
    }
    return text;
  };
  std::string log = kHeader;
  for (int i = 0; i < 20; ++i) log += "1 C:\\P\\file " + std::to_string(i) + ".txt\r\n";
  // A megabyte without a line end in the middle runs into the next line,
  // which is damaged with it; the lines around it are taken.
  log += garbage(1024 * 1024, false) + "1 C:\\P\\swallowed.txt\r\n1 C:\\P\\after.txt\r\n";
  PutLog(log);
  int result = 0;
  std::vector<std::string> plan = Plan(&result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(plan.size(), 21u);
  EXPECT_EQ(plan.back(), "1 C:\\P\\after.txt");
  EXPECT_EQ(std::count(plan.begin(), plan.end(), "1 C:\\P\\swallowed.txt"), 0);
  EXPECT_EQ(passedOver, 1);

  // Ten megabytes of it between two good lines: refused, whatever it costs
  // to read (one chunk and one line of memory).
  PutLog(kHeader + "1 C:\\P\\before.txt\r\n" + garbage(10u * 1024 * 1024, true) + "\r\n" + kHeader +
         "1 C:\\P\\after.txt\r\n");
  EXPECT_TRUE(Plan(&result).empty());
  EXPECT_EQ(result, PLAN_DAMAGED);
  EXPECT_GT(passedOver, 1000);
}

// A journal that outlived its completed run (its deletion failed) names
// what the log lists already: each path is reversed once, where the log
// puts it, after the newer section's files.
TEST_F(LogReading, APathNamedTwiceIsReversedWhereItComesLast) {
  PutLog(Lines({"<UnInstall Infomation>", "1 C:\\A\\a.txt", "2 C:\\A",
                "<UnInstall Infomation>", "1 C:\\A\\later.txt"}));
  PutLog(Lines({"2 C:\\A", "1 C:\\A\\a.txt"}), "PM.JNL");
  EXPECT_EQ(Plan(), (std::vector<std::string>{"1 C:\\A\\later.txt", "1 C:\\A\\a.txt", "2 C:\\A"}));
}

// The cut last line a killed install leaves in its journal does not make
// the journal damaged; more damaged lines than usable ones do.
TEST_F(LogReading, AJournalIsRefusedOnlyForMoreDamageThanAKillLeaves) {
  int result = 0;
  PutLog("1 C:\\J\\cut sh", "PM.JNL");
  EXPECT_TRUE(Plan(&result).empty());
  EXPECT_EQ(result, 1);
  PutLog("1 C:\\J\\a\r\n1 J\r\n1 K\r\n1 C:\\J\\cut", "PM.JNL");
  Plan(&result);
  EXPECT_EQ(result, PLAN_DAMAGED);
}

}  // namespace
}  // namespace uninstall_test
