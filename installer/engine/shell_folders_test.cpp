#include <cstring>
#include <string>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/shell_folders.h"

namespace {

using platform::REG_ROOT_CURRENT_USER;
using platform::REG_ROOT_LOCAL_MACHINE;
using platform::sim::CSimMachine;

class ShellFoldersTest : public EngineTest {
 protected:
  void SetRawValue(platform::RegKey root, const char* name, const void* data, std::uint32_t size) {
    platform::RegKey key = 0;
    ASSERT_EQ(0, machine.registry.CreateKey(root, CSimMachine::kShellFoldersKey, &key));
    machine.registry.SetValue(key, name, platform::REG_TYPE_BINARY, data, size);
    machine.registry.CloseKey(key);
  }
};

TEST_F(ShellFoldersTest, ReadsTheUserAndTheMachineKey) {
  char buffer[300];
  unsigned size = sizeof buffer;
  ASSERT_EQ(1, ReadUserShellFolder("Programs", buffer, &size));
  EXPECT_STREQ(CSimMachine::kUserProgramsFolder, buffer);
  EXPECT_EQ(std::strlen(CSimMachine::kUserProgramsFolder) + 1, size);
  size = sizeof buffer;
  ASSERT_EQ(1, ReadCommonShellFolder("Common Programs", buffer, &size));
  EXPECT_STREQ(CSimMachine::kCommonProgramsFolder, buffer);
  size = sizeof buffer;
  EXPECT_EQ(0, ReadUserShellFolder("Common Programs", buffer, &size)) << "not a per-user value";
  EXPECT_EQ(0u, machine.registry.OpenHandleCount());
}

TEST_F(ShellFoldersTest, AValueWithoutTerminatorIsTerminatedOrRefused) {
  char buffer[8];
  SetRawValue(REG_ROOT_CURRENT_USER, "Short", "C:\\F", 4);
  unsigned size = sizeof buffer;
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(1, ReadUserShellFolder("Short", buffer, &size));
  EXPECT_STREQ("C:\\F", buffer);

  SetRawValue(REG_ROOT_CURRENT_USER, "Full", "C:\\Fonts", 8);
  size = sizeof buffer;
  EXPECT_EQ(0, ReadUserShellFolder("Full", buffer, &size)) << "no room left for a terminator";
  size = sizeof buffer;
  EXPECT_EQ(0, ReadUserShellFolder("Programs", buffer, &size)) << "the value is larger than the buffer";
}

TEST_F(ShellFoldersTest, TheFontFolderFallsBackToTheWindowsFolder) {
  char buffer[300];
  ASSERT_EQ(1, GetFontFolder(buffer));
  EXPECT_STREQ(CSimMachine::kFontsFolder, buffer);

  platform::RegKey key = 0;
  ASSERT_EQ(0, machine.registry.CreateKey(REG_ROOT_CURRENT_USER, CSimMachine::kShellFoldersKey, &key));
  // The value is gone when the key is recreated without it.
  machine.registry.CloseKey(key);
  ASSERT_EQ(0, machine.registry.DeleteKey(REG_ROOT_CURRENT_USER, CSimMachine::kShellFoldersKey));
  machine.system.SetWindowsDirectory("D:\\WIN");
  ASSERT_EQ(1, GetFontFolder(buffer));
  EXPECT_STREQ("D:\\WIN\\Fonts", buffer);
  // An empty value is no folder either.
  machine.SetShellFolder(REG_ROOT_CURRENT_USER, "Fonts", "");
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(1, GetFontFolder(buffer));
  EXPECT_STREQ("D:\\WIN\\Fonts", buffer);

  struct Case {
    const char* what;
    std::string windows;
  } failing[] = {
      {"no Windows folder", ""},
      {"Windows folder of 300 characters", "C:\\" + std::string(297, 'w')},
      {"no room for \\Fonts", "C:\\" + std::string(294, 'w')},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.what);
    machine.system.SetWindowsDirectory(c.windows);
    EXPECT_EQ(0, GetFontFolder(buffer));
  }
}

}  // namespace
