// The simulated shell's scripted folder picker and its bookkeeping, which the
// wizard's tests rely on.
#include "platform/sim/sim_shell.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_file_system.h"

namespace {

using platform::ShellItem;

TEST(SimShell, ThePickerAnswersFromItsQueueThenCancels) {
  platform::sim::CSimFileSystem files;
  platform::sim::CSimShell shell(files);
  shell.QueuePickedItemWithoutPath();
  shell.QueuePickedFolder("D:\\Chosen Folder");
  shell.QueuePickerCancel();

  char path[300] = "";
  ShellItem noPath = shell.PickFolder(nullptr, "Select a folder");
  ASSERT_NE(nullptr, noPath);
  EXPECT_FALSE(shell.ItemToPath(noPath, path)) << "not a file-system folder";
  shell.ReleaseItem(noPath);

  ShellItem chosen = shell.PickFolder(nullptr, "Select a folder");
  ASSERT_NE(nullptr, chosen);
  ASSERT_TRUE(shell.ItemToPath(chosen, path));
  EXPECT_STREQ("D:\\Chosen Folder", path);
  EXPECT_EQ(1, shell.OutstandingItems());
  shell.ReleaseItem(chosen);
  EXPECT_EQ(0, shell.OutstandingItems());

  EXPECT_EQ(nullptr, shell.PickFolder(nullptr, "Select a folder")) << "Cancel";
  EXPECT_EQ(nullptr, shell.PickFolder(nullptr, "Select a folder")) << "nothing queued: Cancel";
  EXPECT_EQ(4u, shell.PickerTitles().size());
  EXPECT_EQ("Select a folder", shell.PickerTitles()[0]);
}

TEST(SimShell, WithoutTheAllocatorChosenItemsAreNotFreed) {
  platform::sim::CSimFileSystem files;
  platform::sim::CSimShell shell(files);
  shell.SetAllocatorAvailable(false);
  shell.QueuePickedFolder("C:\\");
  ShellItem item = shell.PickFolder(nullptr, "Select a folder");
  shell.ReleaseItem(item);
  EXPECT_EQ(1, shell.OutstandingItems());
}

TEST(SimShell, LinkObjectsNeedComAndAreCountedUntilReleased) {
  platform::sim::CSimFileSystem files;
  platform::sim::CSimShell shell(files);
  platform::ShellLink link = nullptr;
  EXPECT_TRUE(FAILED(shell.CreateLink(&link))) << "COM not initialised";
  ASSERT_EQ(S_OK, shell.InitializeCom());
  ASSERT_EQ(S_OK, shell.CreateLink(&link));
  platform::PersistFile persist = nullptr;
  ASSERT_EQ(S_OK, shell.QueryPersistFile(link, &persist));
  EXPECT_EQ(2, shell.LiveObjects());
  shell.ReleaseLink(link);
  shell.ReleasePersistFile(persist);
  EXPECT_EQ(0, shell.LiveObjects());
  shell.UninitializeCom();
  EXPECT_EQ(0, shell.ComInitializations());
}

}  // namespace
