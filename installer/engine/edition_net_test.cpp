// The NetSetup build of the engine (NET_EDITION): a fresh copy keeps the
// attributes the copy gave it, and every install is a full one.
#include <gtest/gtest.h>

#include "installer/engine/copy_install_edition.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/shared_state.h"
#include "platform/sim/sim_machine.h"

namespace {

TEST(NetEdition, KeepsTheAttributesOfAFreshCopyAndStartsAsAFullInstall) {
  EXPECT_EQ(SetupEdition::Net, BuiltEdition());
  EXPECT_EQ(INSTALL_FULL, InstallType);

  platform::sim::CSimMachine machine;
  machine.files.AddDrive('D');
  ASSERT_TRUE(machine.files.PutFile("D:\\Setup\\Readme.txt", "text", platform::FILE_ATTR_READONLY));
  ASSERT_TRUE(machine.files.MakeFolders("C:\\Target"));
  EXPECT_EQ(COPY_NEW, CopyInstallFile("Readme.txt", "D:\\Setup", "C:\\Target", 0, nullptr));
  platform::FileEntry entry;
  ASSERT_TRUE(machine.files.FindEntry("C:\\Target\\Readme.txt", &entry));
  EXPECT_EQ(platform::FILE_ATTR_READONLY, entry.attributes);
}

}  // namespace
