// Copies under a temporary name: what a failure leaves, the replacement
// without a replacing rename, and the removal of leftovers.
#include "installer/engine/temporary_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "installer/engine/engine_test_support.h"

namespace {

using platform::sim::CSimMachine;
using platform::sim::DescribeDifferences;

const std::string kFolder = "C:\\Program Files\\Nimbra\\Pagemint";
const std::string kSource = "D:\\Setup\\Pagemint.exe";
const std::string kDestination = kFolder + "\\Pagemint.exe";
const std::string kTemporary = kFolder + "\\~PMCOPY.TMP";
const std::string kAside = kFolder + "\\~PMOLD.TMP";

class TemporaryCopyTest : public ::testing::Test {
 protected:
  TemporaryCopyTest() {
    machine.files.AddDrive('D');
    machine.files.PutFile(kSource, "new program", platform::FILE_ATTR_READONLY, 5000);
    machine.files.PutFile(kDestination, "old program", platform::FILE_ATTR_ARCHIVE, 4000);
  }
  std::string Contents(const std::string& path) const {
    std::string text = "<none>";
    machine.files.GetFile(path, &text);
    return text;
  }
  CSimMachine machine;
};

TEST_F(TemporaryCopyTest, AFailedCopyLeavesNeitherAPartialFileNorAChangedDestination) {
  char temporary[300];
  // A read-only leftover of an earlier run is replaced, not in the way.
  machine.files.PutFile(kTemporary, "left over", platform::FILE_ATTR_READONLY);
  machine.files.SetDiskFull('C', true);
  EXPECT_EQ(0, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  EXPECT_FALSE(machine.files.Exists(kTemporary));
  EXPECT_EQ("old program", Contents(kDestination));

  machine.files.ClearFaults();
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  EXPECT_EQ(kTemporary, temporary);
  // The destination is not free: the plain rename fails and the copy goes.
  EXPECT_EQ(0, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 0));
  EXPECT_FALSE(machine.files.Exists(kTemporary));
  EXPECT_EQ("old program", Contents(kDestination));
}

TEST_F(TemporaryCopyTest, WithoutTheReplacingRenameTheOldFileGoesAsideAndComesBack) {
  machine.files.SetReplacingMoveAvailable(false);
  char temporary[300];
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  ASSERT_EQ(1, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 1));
  EXPECT_EQ("new program", Contents(kDestination));
  platform::FileEntry entry;
  ASSERT_TRUE(machine.files.FindEntry(kDestination.c_str(), &entry));
  EXPECT_EQ(5000u, entry.lastWriteTime) << "the copy's time and attributes come along";
  EXPECT_EQ(platform::FILE_ATTR_READONLY, entry.attributes);
  EXPECT_FALSE(machine.files.Exists(kTemporary));
  EXPECT_FALSE(machine.files.Exists(kAside));

  // The new file cannot take the name (the rename fails): the old one is
  // renamed back.
  machine.files.SetAttributes(kDestination.c_str(), 0);
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  machine.files.SetInUse(kTemporary, true);
  EXPECT_EQ(0, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 1));
  EXPECT_EQ("new program", Contents(kDestination));
  EXPECT_FALSE(machine.files.Exists(kAside));
}

// A set-aside file may be the only copy of a file that was there before:
// the journal's recovery puts it back, a leftover sweep never deletes it.
TEST_F(TemporaryCopyTest, LeftoverCopiesGoAndNothingElseIsTouched) {
  machine.files.PutFile(kTemporary, "cut copy", platform::FILE_ATTR_READONLY);
  machine.files.PutFile(kAside, "old program", 0);
  machine.files.PutFile(kFolder + "\\~PMCOPY.TXT", "the user's");
  machine.files.MakeFolders(kFolder + "\\Sub\\~PMCOPY.TMP");
  const auto before = machine.files.Snapshot();
  EXPECT_EQ(1, RemoveLeftoverTemporaries(kFolder.c_str()));
  EXPECT_EQ(0, RemoveLeftoverTemporaries((kFolder + "\\Sub").c_str())) << "a folder of that name stays";
  EXPECT_EQ("removed: " + kFolder + "\\~PMCOPY.TMP\n", DescribeDifferences(before, machine.files.Snapshot()));

  // A product folder replaced by a link leads into the user's own folder.
  machine.files.PutFile("C:\\Mine\\~PMCOPY.TMP", "the user's");
  ASSERT_TRUE(machine.files.MakeLink(kFolder + "\\Linked", "C:\\Mine"));
  EXPECT_EQ(0, RemoveLeftoverTemporaries((kFolder + "\\Linked").c_str()));
  EXPECT_TRUE(machine.files.Exists("C:\\Mine\\~PMCOPY.TMP"));
}

}  // namespace

namespace {

// On Windows NT a loaded DLL (or a running program) can be renamed but not
// deleted: setting it aside would succeed and then leave it behind. Where
// the replacing rename exists, its failure is the copy's failure; only a
// system without it (Windows 95, 98) renames aside, and a set-aside file in
// the way is never deleted.
TEST_F(TemporaryCopyTest, TheFileIsSetAsideOnlyWhereTheReplacingRenameDoesNotExist) {
  char temporary[300];
  machine.files.SetLoaded(kDestination, true);
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  EXPECT_EQ(0, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 1));
  EXPECT_EQ("old program", Contents(kDestination));
  EXPECT_FALSE(machine.files.Exists(kAside));
  EXPECT_FALSE(machine.files.Exists(kTemporary));

  machine.files.SetLoaded(kDestination, false);
  machine.files.SetReplacingMoveAvailable(false);
  machine.files.PutFile(kAside, "someone's file", 0);
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  EXPECT_EQ(0, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 1));
  EXPECT_EQ("someone's file", Contents(kAside));
  EXPECT_EQ("old program", Contents(kDestination));
  machine.files.DeleteFile(kAside.c_str());
  ASSERT_EQ(1, CopyToTemporary(kSource.c_str(), kFolder.c_str(), temporary));
  EXPECT_EQ(1, PutTemporaryInPlace(temporary, kFolder.c_str(), kDestination.c_str(), 1));
  EXPECT_EQ("new program", Contents(kDestination));
}

}  // namespace
