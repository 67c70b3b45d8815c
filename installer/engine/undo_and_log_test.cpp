#include <string>

#include "installer/engine/copy_install_file.h"
#include "installer/engine/create_directory_path.h"
#include "installer/engine/engine_test_support.h"
#include "installer/engine/shared_dll.h"
#include "installer/engine/undo_actions.h"
#include "installer/engine/uninstall_log.h"

namespace {

HRESULT STDAPICALLTYPE Succeeds() { return S_OK; }
int g_unregistered = 0;
HRESULT STDAPICALLTYPE CountUnregister() { ++g_unregistered; return S_OK; }

class UndoAndLogTest : public EngineTest {
 protected:
  void SetUp() override {
    files.AddDrive('D');
    ASSERT_TRUE(files.PutFile("D:\\Setup\\Readme.txt", "readme", platform::FILE_ATTR_READONLY));
    ASSERT_TRUE(files.PutFile("D:\\Setup\\Pictures\\Sample 1.jpg", "jpg"));
    ASSERT_TRUE(files.PutFile("D:\\Setup\\System\\PMText.dll", "dll"));
    const std::string dll = "C:\\WINDOWS\\SYSTEM\\PMText.dll";
    machine.modules.AddLibrary(dll);
    machine.modules.AddExport(dll, "DllRegisterServer", Succeeds);
    machine.modules.AddExport(dll, "DllUnregisterServer", CountUnregister);
    g_unregistered = 0;
  }

  // A small install: folders, files, a DLL and a font, all recorded.
  void Install(TestActionList& list) {
    ASSERT_EQ(1, CreateDirectoryPath("C:\\Program Files\\Pagemint", nullptr, &list.head));
    ASSERT_EQ(COPY_NEW, CopyInstallFile("Readme.txt", "D:\\Setup", "C:\\Program Files\\Pagemint", 0, &list.head));
    ASSERT_EQ(1, CreateDirectoryPath("C:\\Program Files\\Pagemint/Pictures", nullptr, &list.head));
    ASSERT_EQ(COPY_NEW, CopyInstallFile("Sample 1.jpg", "D:\\Setup/Pictures",
                                        "C:\\Program Files\\Pagemint/Pictures", 0, &list.head));
    ASSERT_EQ(1, InstallSharedDll("PMText.dll", "D:\\Setup/System", "C:\\WINDOWS\\SYSTEM", &list.head));
    ASSERT_TRUE(files.PutFile("C:\\WINDOWS\\FONTS\\Mint Mono.ttf", "font", platform::FILE_ATTR_READONLY));
    machine.system.AddFontResource("C:\\WINDOWS\\FONTS\\Mint Mono.ttf");
    list.head = AddAction(list.head, ACTION_FONT, "C:\\WINDOWS\\FONTS\\Mint Mono.ttf");
  }
};

TEST_F(UndoAndLogTest, UndoTakesAwayEverythingRecordedNewestFirst) {
  const auto before = files.Snapshot();
  TestActionList list;
  Install(list);
  ASSERT_EQ(7u, list.Entries().size());
  EXPECT_EQ(1, UndoActions(&list.head));
  EXPECT_TRUE(list.IsEmpty());
  // The volume is as it was: each folder went after its contents.
  EXPECT_EQ("", DescribeDifferences(before, files.Snapshot()));
  EXPECT_EQ(1, g_unregistered);
  EXPECT_FALSE(machine.system.HasFontResource("C:\\WINDOWS\\FONTS\\Mint Mono.ttf"));
}

TEST_F(UndoAndLogTest, FailedReversalsAreDroppedAndTheListStillEndsEmpty) {
  TestActionList list;
  Install(list);
  files.SetInUse("C:\\Program Files\\Pagemint\\Readme.txt", true);
  list.head = AddAction(list.head, 99, "C:\\unknown kind");
  list.head = AddAction(list.head, ACTION_FILE, "C:\\never\\created.txt");
  EXPECT_EQ(1, UndoActions(&list.head));
  EXPECT_TRUE(list.IsEmpty());
  // The file in use stays, and so does the folder that holds it.
  EXPECT_TRUE(files.Exists("C:\\Program Files\\Pagemint\\Readme.txt"));
  EXPECT_FALSE(files.Exists("C:\\Program Files\\Pagemint\\Pictures"));
}

// A folder the run made, replaced by a link before the undo (a journal
// taken in from a killed run names it): the undo takes away the link,
// never what lies behind it.
TEST_F(UndoAndLogTest, TheUndoNeverRemovesThroughALink) {
  ASSERT_TRUE(files.PutFile("C:\\Users Own\\Index.htm", "the user's page"));
  ASSERT_TRUE(files.MakeFolders("C:\\Target"));
  ASSERT_TRUE(files.MakeLink("C:\\Target\\Help", "C:\\Users Own"));
  TestActionList list;
  list.head = AddAction(list.head, ACTION_DIRECTORY, "C:\\Target\\Help");
  list.head = AddAction(list.head, ACTION_FILE, "C:\\Target\\Help\\Index.htm");
  EXPECT_EQ(1, UndoActions(&list.head));
  EXPECT_TRUE(files.Exists("C:\\Users Own\\Index.htm"));
  EXPECT_FALSE(files.Exists("C:\\Target\\Help"));
}

TEST_F(UndoAndLogTest, UndoWithoutAListOrWithAnEmptyOne) {
  ActionList none = nullptr;
  EXPECT_EQ(0, UndoActions(&none));
  EXPECT_EQ(0, UndoActions(nullptr));
  TestActionList empty;
  const auto before = machine.Snapshot();
  EXPECT_EQ(1, UndoActions(&empty.head));
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(before == machine.Snapshot());
}

TEST_F(UndoAndLogTest, TwoInstallsIntoOneFolderAppendTwoSections) {
  ASSERT_TRUE(files.MakeFolders("C:\\Target"));
  {
    TestActionList list;
    list.head = AddAction(list.head, ACTION_DIRECTORY, "C:\\Target/Pictures");
    list.head = AddAction(list.head, ACTION_FILE, "C:\\Target/Pictures\\Sample 1.jpg");
    list.head = AddAction(list.head, ACTION_DLL, "C:\\WINDOWS\\SYSTEM\\PMText.dll");
    list.head = AddAction(list.head, ACTION_FONT, "C:\\WINDOWS\\FONTS\\Mint Mono.ttf");
    EXPECT_EQ(1, WriteUninstallLog("C:\\Target", &list.head));
    EXPECT_TRUE(list.IsEmpty());
  }
  {
    // A second install that found every file there: only the shortcut.
    TestActionList list;
    list.head = AddAction(list.head, ACTION_FILE,
                          "C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint UnInstall.lnk");
    EXPECT_EQ(1, WriteUninstallLog("C:\\Target", &list.head));
  }
  {
    TestActionList empty;
    EXPECT_EQ(1, WriteUninstallLog("C:\\Target", &empty.head));
  }
  EXPECT_EQ(
      "<UnInstall Infomation>\r\n"
      "3 C:\\WINDOWS\\FONTS\\Mint Mono.ttf\r\n"
      "4 C:\\WINDOWS\\SYSTEM\\PMText.dll\r\n"
      "1 C:\\Target/Pictures\\Sample 1.jpg\r\n"
      "2 C:\\Target/Pictures\r\n"
      "<UnInstall Infomation>\r\n"
      "1 C:\\WINDOWS\\Start Menu\\Programs\\Nimbra Pagemint\\Pagemint UnInstall.lnk\r\n"
      "<UnInstall Infomation>\r\n",
      Contents("C:\\Target\\PM.UNI"));
  EXPECT_EQ(0u, files.OpenFileCount());
}

TEST_F(UndoAndLogTest, ALogThatCannotBeOpenedLeavesTheListAsItWas) {
  TestActionList list;
  list.head = AddAction(list.head, ACTION_FILE, "C:\\Target\\a.txt");
  EXPECT_EQ(0, WriteUninstallLog("C:\\Missing", &list.head));
  ASSERT_TRUE(files.PutFile("C:\\Target\\PM.UNI", "earlier", platform::FILE_ATTR_READONLY));
  EXPECT_EQ(0, WriteUninstallLog("C:\\Target", &list.head));
  EXPECT_EQ((Actions{{ACTION_FILE, "C:\\Target\\a.txt"}}), list.Entries());
  EXPECT_EQ("earlier", Contents("C:\\Target\\PM.UNI"));

  ActionList none = nullptr;
  ASSERT_TRUE(files.MakeFolders("C:\\Other"));
  EXPECT_EQ(0, WriteUninstallLog("C:\\Other", &none));
  EXPECT_FALSE(files.Exists("C:\\Other\\PM.UNI"));
}

}  // namespace
