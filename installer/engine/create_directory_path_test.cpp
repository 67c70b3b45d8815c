#include "installer/engine/create_directory_path.h"

#include <string>

#include "installer/engine/engine_test_support.h"

namespace {

class CreateDirectoryPathTest : public EngineTest {};

TEST_F(CreateDirectoryPathTest, CreatesMissingLevelsOutermostFirstAndRecordsEach) {
  struct Case {
    const char* what;
    const char* path;
    Actions recorded;  // newest first
  } cases[] = {
      {"one level", "C:\\Top", {{ACTION_DIRECTORY, "C:\\Top"}}},
      {"two levels", "C:\\Program Files\\Nimbra",
       {{ACTION_DIRECTORY, "C:\\Program Files\\Nimbra"}, {ACTION_DIRECTORY, "C:\\Program Files"}}},
      {"three levels, mixed separators", "C:\\A/B\\C",
       {{ACTION_DIRECTORY, "C:\\A/B\\C"}, {ACTION_DIRECTORY, "C:\\A/B"}, {ACTION_DIRECTORY, "C:\\A"}}},
      {"below an existing folder", "C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Sub",
       {{ACTION_DIRECTORY, "C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Sub"},
        {ACTION_DIRECTORY, "C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint"}}},
      {"one level, trailing separator", "C:\\Top\\", {{ACTION_DIRECTORY, "C:\\Top"}}},
      {"two levels, trailing separators", "C:\\New\\Sub/\\",
       {{ACTION_DIRECTORY, "C:\\New\\Sub"}, {ACTION_DIRECTORY, "C:\\New"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::CSimMachine fresh;
    TestActionList list;
    EXPECT_EQ(1, CreateDirectoryPath(c.path, nullptr, &list.head));
    EXPECT_EQ(c.recorded, list.Entries());
    for (const auto& entry : c.recorded) {
      platform::FileEntry found;
      EXPECT_TRUE(fresh.files.FindEntry(entry.second.c_str(), &found) &&
                  (found.attributes & platform::FILE_ATTR_DIRECTORY))
          << entry.second;
    }
  }
}

TEST_F(CreateDirectoryPathTest, AnExistingFolderIsReportedAndNotRecorded) {
  TestActionList list;
  const auto before = machine.Snapshot();
  EXPECT_EQ(-1, CreateDirectoryPath("C:\\WINDOWS\\SYSTEM", nullptr, &list.head));
  EXPECT_EQ(-1, CreateDirectoryPath("c:/windows/system", nullptr, &list.head));
  EXPECT_EQ(-1, CreateDirectoryPath("C:\\WINDOWS\\SYSTEM\\", nullptr, &list.head));
  EXPECT_EQ(-1, CreateDirectoryPath("C:\\WINDOWS//", nullptr, &list.head));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(before == machine.Snapshot());
}

TEST_F(CreateDirectoryPathTest, AFileInTheWayFails) {
  ASSERT_TRUE(files.PutFile("C:\\Target\\Block", "x"));
  TestActionList list;
  EXPECT_EQ(0, CreateDirectoryPath("C:\\Target\\Block", nullptr, &list.head));
  EXPECT_EQ(0, CreateDirectoryPath("C:\\Target\\Block\\Below", nullptr, &list.head));
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(CreateDirectoryPathTest, ARelativePathStartsFromTheCurrentFolder) {
  ASSERT_TRUE(files.MakeFolders("C:\\Setup"));
  ASSERT_TRUE(files.SetCurrentDirectory("C:\\Setup"));
  EXPECT_EQ(1, CreateDirectoryPath("Product\\Files", nullptr, nullptr));
  EXPECT_TRUE(files.Exists("C:\\Setup\\Product\\Files"));
  // A relative path cannot go into the uninstall log, which names only full
  // paths: recorded, it is not made at all.
  TestActionList list;
  EXPECT_EQ(0, CreateDirectoryPath("Product\\Other", nullptr, &list.head));
  EXPECT_FALSE(files.Exists("C:\\Setup\\Product\\Other"));
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(CreateDirectoryPathTest, ALevelThatCannotBeMadeStopsTheWalkAndKeepsWhatWasMade) {
  ASSERT_TRUE(files.MakeFolders("C:\\Deny"));
  TestActionList list;
  // The first level is made; the folder below it refuses new entries.
  files.SetAccessDenied("C:\\Deny\\Made", true);
  EXPECT_EQ(0, CreateDirectoryPath("C:\\Deny\\Made\\Refused\\Deeper", nullptr, &list.head));
  EXPECT_EQ((Actions{{ACTION_DIRECTORY, "C:\\Deny\\Made"}}), list.Entries());
  EXPECT_FALSE(files.Exists("C:\\Deny\\Made\\Refused"));

  files.SetDiskFull('C', true);
  EXPECT_EQ(0, CreateDirectoryPath("C:\\Full\\Up", nullptr, &list.head));
  EXPECT_FALSE(files.Exists("C:\\Full"));
}

TEST_F(CreateDirectoryPathTest, EmptyAndOneCharacterPathsFail) {
  EXPECT_EQ(0, CreateDirectoryPath("", nullptr, nullptr));
  ASSERT_TRUE(files.SetCurrentDirectory("C:\\WINDOWS"));
  files.SetAccessDenied("C:\\WINDOWS", true);
  EXPECT_EQ(0, CreateDirectoryPath("x", nullptr, nullptr));
}

TEST_F(CreateDirectoryPathTest, PathsOfThreeHundredCharactersAreRefusedBeforeAnythingIsMade) {
  // "C:\" + levels of "aaaaaaaaa\" up to exactly 299 characters fits the buffer.
  std::string fits = "C:";
  while (fits.size() + 10 <= 299) fits += "\\aaaaaaaaa";
  fits += std::string(299 - fits.size(), 'b');
  ASSERT_EQ(299u, fits.size());
  TestActionList list;
  EXPECT_EQ(1, CreateDirectoryPath(fits.c_str(), nullptr, &list.head));
  EXPECT_TRUE(files.Exists(fits));

  platform::sim::CSimMachine fresh;
  const auto before = fresh.Snapshot();
  const std::string tooLong = fits + "c";
  TestActionList none;
  EXPECT_EQ(0, CreateDirectoryPath(tooLong.c_str(), nullptr, &none.head));
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_TRUE(before == fresh.Snapshot()) << DescribeDifferences(before.files, fresh.Snapshot().files);
}

TEST_F(CreateDirectoryPathTest, APathThatWouldBreakTheLogIsNotCreatedWhenRecording) {
  TestActionList list;
  const auto before = machine.Snapshot();
  EXPECT_EQ(0, CreateDirectoryPath("C:\\Evil\r\n2 C:\\WINDOWS", nullptr, &list.head));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(before == machine.Snapshot());
}

TEST_F(CreateDirectoryPathTest, WithoutAListNothingIsRecordedButFoldersAreMade) {
  ActionList none = nullptr;
  EXPECT_EQ(1, CreateDirectoryPath("C:\\One\\Two", nullptr, &none));
  EXPECT_EQ(nullptr, none);
  EXPECT_TRUE(files.Exists("C:\\One\\Two"));
}

}  // namespace
