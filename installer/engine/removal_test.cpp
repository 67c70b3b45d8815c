#include <string>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/removal.h"

namespace {

using platform::FILE_ATTR_HIDDEN;
using platform::FILE_ATTR_READONLY;

class RemovalTest : public EngineTest {};

TEST_F(RemovalTest, DeleteFileForcedClearsTheReadOnlyBitThatStandsInTheWay) {
  struct Case {
    const char* what;
    std::uint32_t attributes;
    bool inUse;
    int result;
  } cases[] = {
      {"plain file", 0, false, 1},
      {"read-only file", FILE_ATTR_READONLY, false, 1},
      {"read-only hidden file", FILE_ATTR_READONLY | FILE_ATTR_HIDDEN, false, 1},
      {"file in use", 0, true, 0},
      {"read-only file in use", FILE_ATTR_READONLY, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(files.PutFile("C:\\Target\\a.txt", "x", c.attributes));
    files.SetInUse("C:\\Target\\a.txt", c.inUse);
    EXPECT_EQ(c.result, DeleteFileForced("C:\\Target/a.txt"));
    EXPECT_EQ(c.result == 0, files.Exists("C:\\Target\\a.txt"));
    files.ClearFaults();
  }
  EXPECT_EQ(0, DeleteFileForced("C:\\Target\\missing.txt"));
  EXPECT_EQ(0, DeleteFileForced("C:\\Target")) << "a folder is no file";
  EXPECT_TRUE(files.Exists("C:\\Target"));
}

TEST_F(RemovalTest, RemoveDirectoryForcedRemovesOnlyEmptyFolders) {
  ASSERT_TRUE(files.MakeFolders("C:\\Target\\Empty"));
  ASSERT_TRUE(files.SetAttributes("C:\\Target\\Empty", FILE_ATTR_READONLY));
  EXPECT_EQ(1, RemoveDirectoryForced("C:\\Target\\Empty"));
  EXPECT_FALSE(files.Exists("C:\\Target\\Empty"));

  ASSERT_TRUE(files.PutFile("C:\\Target\\Full\\a.txt", "x"));
  ASSERT_TRUE(files.SetAttributes("C:\\Target\\Full", FILE_ATTR_READONLY | FILE_ATTR_HIDDEN));
  EXPECT_EQ(0, RemoveDirectoryForced("C:\\Target\\Full"));
  EXPECT_TRUE(files.Exists("C:\\Target\\Full\\a.txt"));
  // The read-only bit went on the way; the other bits stay.
  EXPECT_EQ(platform::FILE_ATTR_DIRECTORY | FILE_ATTR_HIDDEN, Attributes("C:\\Target\\Full"));

  EXPECT_EQ(0, RemoveDirectoryForced("C:\\Target\\Missing"));
  EXPECT_EQ(0, RemoveDirectoryForced("C:\\Target\\Full\\a.txt")) << "a file is no folder";

  ASSERT_TRUE(files.MakeFolders("C:\\Target\\Guarded"));
  ASSERT_TRUE(files.SetAttributes("C:\\Target\\Guarded", FILE_ATTR_READONLY));
  files.SetAccessDenied("C:\\Target\\Guarded", true);
  EXPECT_EQ(0, RemoveDirectoryForced("C:\\Target\\Guarded")) << "the bit cannot be cleared";
}

TEST_F(RemovalTest, RemoveFontFileNeedsBothTheResourceAndTheFileGoneAndAlwaysBroadcasts) {
  const std::string font = "C:\\WINDOWS\\FONTS\\Mint Sans.ttf";
  ASSERT_TRUE(files.PutFile(font, "font", FILE_ATTR_READONLY));
  machine.system.AddFontResource(font);
  EXPECT_EQ(1, RemoveFontFile(font.c_str()));
  EXPECT_FALSE(files.Exists(font));
  EXPECT_FALSE(machine.system.HasFontResource(font));
  EXPECT_EQ(1, machine.system.FontChangeBroadcasts());

  ASSERT_TRUE(files.PutFile(font, "font"));
  EXPECT_EQ(0, RemoveFontFile(font.c_str())) << "no such font resource";
  EXPECT_FALSE(files.Exists(font)) << "the file goes all the same";
  EXPECT_EQ(2, machine.system.FontChangeBroadcasts());

  machine.system.AddFontResource(font);
  EXPECT_EQ(0, RemoveFontFile(font.c_str())) << "no such file";
  EXPECT_EQ(3, machine.system.FontChangeBroadcasts());
}

}  // namespace
