#include "installer/engine/bounded_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ComposePath, JoinsPartsThatFitAndRefusesWhatDoesNot) {
  char buffer[300];
  EXPECT_EQ(1, ComposePath(buffer, 300, "D:\\Setup", "/Pictures", "\\", "Sample.jpg"));
  EXPECT_STREQ("D:\\Setup/Pictures\\Sample.jpg", buffer);
  EXPECT_EQ(1, ComposePath(buffer, 300, "C:", nullptr, "\\Fonts"));
  EXPECT_STREQ("C:\\Fonts", buffer);

  const std::string folder(290, 'a');
  // 290 + 1 + 8 = 299 characters: the last that fit with the terminator.
  EXPECT_EQ(1, ComposePath(buffer, 300, folder.c_str(), "\\", "name.txt"));
  EXPECT_EQ(299u, std::string(buffer).size());
  EXPECT_EQ(0, ComposePath(buffer, 300, folder.c_str(), "\\", "name1.txt"));
  EXPECT_STREQ("", buffer) << "a path that does not fit is refused, not cut";
}

TEST(ComposePath, NeverWritesPastTheBuffer) {
  char guarded[12];
  std::memset(guarded, '#', sizeof guarded);
  EXPECT_EQ(0, ComposePath(guarded, 8, "1234", "5678"));
  for (int i = 8; i < 12; ++i) EXPECT_EQ('#', guarded[i]);
  EXPECT_EQ(1, ComposePath(guarded, 8, "1234", "567"));
  EXPECT_STREQ("1234567", guarded);
}

}  // namespace
