#include <string>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/shortcuts.h"

namespace {

using platform::sim::CSimMachine;

const std::string kUserGroup = std::string(CSimMachine::kUserProgramsFolder) + "\\Nimbra Pagemint";
const std::string kCommonGroup = std::string(CSimMachine::kCommonProgramsFolder) + "\\Nimbra Pagemint";

class ShortcutsTest : public EngineTest {
 protected:
  void SetUp() override { IsWindowsNT = 0; }
  void TearDown() override { IsWindowsNT = 0; }

  std::string LinkTarget(const std::string& link) {
    std::string target;
    return machine.shell.ReadLinkTarget(link, &target) ? target : "<no link>";
  }
};

TEST_F(ShortcutsTest, MakesTheGroupAndALinkWhoseNameHasSpaces) {
  TestActionList list;
  EXPECT_EQ(1, CreateShortcut("C:\\Program Files\\Nimbra\\Pagemint", "UnInstall.exe",
                              "\\Nimbra Pagemint", "Pagemint UnInstall", &list.head));
  const std::string link = kUserGroup + "\\Pagemint UnInstall.lnk";
  EXPECT_EQ("C:\\Program Files\\Nimbra\\Pagemint\\UnInstall.exe", LinkTarget(link));
  EXPECT_EQ((Actions{{ACTION_FILE, link}, {ACTION_DIRECTORY, kUserGroup}}), list.Entries());
  EXPECT_EQ(0, machine.shell.ComInitializations());
  EXPECT_EQ(0, machine.shell.LiveObjects());
}

TEST_F(ShortcutsTest, AReinstallOverwritesTheLinksAndRecordsThemAgain) {
  ASSERT_TRUE(files.MakeFolders(kUserGroup));
  ASSERT_TRUE(files.PutFile(kUserGroup + "\\Pagemint.lnk", "earlier link"));
  TestActionList list;
  EXPECT_EQ(1, CreateShortcut("D:\\Pagemint", "Pagemint.exe", "\\Nimbra Pagemint", "Pagemint", &list.head));
  EXPECT_EQ("D:\\Pagemint\\Pagemint.exe", LinkTarget(kUserGroup + "\\Pagemint.lnk"));
  EXPECT_EQ((Actions{{ACTION_FILE, kUserGroup + "\\Pagemint.lnk"}}), list.Entries());
}

TEST_F(ShortcutsTest, OnWindowsNTTheGroupIsSharedByAllUsers) {
  IsWindowsNT = 1;
  TestActionList list;
  EXPECT_EQ(1, CreateShortcut("C:\\P", "Readme.txt", "\\Nimbra Pagemint", "Readme File", &list.head));
  EXPECT_EQ("C:\\P\\Readme.txt", LinkTarget(kCommonGroup + "\\Readme File.lnk"));
  EXPECT_FALSE(files.Exists(kUserGroup));
}

TEST_F(ShortcutsTest, NothingHappensWhenTheProgramsFolderIsUnknown) {
  struct Case {
    const char* what;
    int nt;
    platform::RegKey root;
    const char* value;
    bool empty;  // the value is there but empty, else missing
  } cases[] = {
      {"per-user value missing", 0, platform::REG_ROOT_CURRENT_USER, "Programs", false},
      {"machine value missing on NT", 1, platform::REG_ROOT_LOCAL_MACHINE, "Common Programs", false},
      {"per-user value empty", 0, platform::REG_ROOT_CURRENT_USER, "Programs", true},
      {"machine value empty on NT", 1, platform::REG_ROOT_LOCAL_MACHINE, "Common Programs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSimMachine m;
    // Replace the key with one that lacks the value or holds it empty.
    m.registry.DeleteKey(c.root, CSimMachine::kShellFoldersKey);
    m.SetShellFolder(c.root, "Unrelated", "C:\\");
    if (c.empty) m.SetShellFolder(c.root, c.value, "");
    IsWindowsNT = c.nt;
    const auto before = m.Snapshot();
    TestActionList list;
    EXPECT_EQ(0, CreateShortcut("C:\\P", "Pagemint.exe", "\\Nimbra Pagemint", "Pagemint", &list.head));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(before == m.Snapshot());
  }
}

TEST_F(ShortcutsTest, ALinkObjectThatFailsWritesNothingAndLeavesNoCom) {
  struct Case {
    const char* what;
    void (*fault)(platform::sim::CSimShell&);
  } cases[] = {
      {"no link object", [](platform::sim::CSimShell& s) { s.SetCreateLinkResult(E_NOINTERFACE); }},
      {"no persist-file interface", [](platform::sim::CSimShell& s) { s.SetQueryPersistFileResult(E_NOINTERFACE); }},
      {"save fails", [](platform::sim::CSimShell& s) { s.SetSaveResult(E_FAIL); }},
      {"COM cannot start", [](platform::sim::CSimShell& s) { s.SetInitializeResult(E_FAIL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSimMachine m;
    c.fault(m.shell);
    TestActionList list;
    EXPECT_EQ(0, CreateShortcut("C:\\P", "Pagemint.exe", "\\Nimbra Pagemint", "Pagemint", &list.head));
    // The group folder made before the failure stays recorded.
    EXPECT_EQ((Actions{{ACTION_DIRECTORY, kUserGroup}}), list.Entries());
    EXPECT_FALSE(m.files.Exists(kUserGroup + "\\Pagemint.lnk"));
    EXPECT_EQ(0, m.shell.ComInitializations());
    EXPECT_EQ(0, m.shell.LiveObjects());
  }
}

TEST_F(ShortcutsTest, NamesThatWouldNotFitOrWouldBreakTheLogAreRefused) {
  TestActionList list;
  const std::string longName(280, 'n');
  EXPECT_EQ(0, CreateShortcut("C:\\P", "Pagemint.exe", "\\Nimbra Pagemint", longName.c_str(), &list.head));
  EXPECT_EQ(0, CreateShortcut("C:\\P", "Pagemint.exe", "\\Nimbra Pagemint", "Evil\r\n2 C:\\WINDOWS", &list.head));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(files.Exists(kUserGroup));
}

TEST_F(ShortcutsTest, ExploreFolderOpensItMinimisedWithoutFocus) {
  EXPECT_EQ(1, ExploreFolder("C:\\WINDOWS\\FONTS"));
  const auto runs = machine.shell.Executions();
  ASSERT_EQ(1u, runs.size());
  EXPECT_EQ("explore", runs[0].verb);
  EXPECT_EQ("C:\\WINDOWS\\FONTS", runs[0].file);
  EXPECT_EQ("", runs[0].parameters);
  EXPECT_EQ("C:\\WINDOWS\\FONTS", runs[0].directory);
  EXPECT_EQ(platform::SHOW_MIN_NO_ACTIVATE, runs[0].show);
}

}  // namespace
