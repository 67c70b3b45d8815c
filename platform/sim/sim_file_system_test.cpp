// What the simulated file system offers beyond the contract: drives, the
// current folder, the faults a test injects, and snapshots.
#include "platform/sim/sim_file_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::sim::CSimFileSystem;
using platform::sim::FileSystemSnapshot;

TEST(SimFileSystem, DrivesAndTheCurrentFolderResolvePaths) {
  CSimFileSystem fs;
  EXPECT_FALSE(fs.CreateDirectory("D:\\Setup")) << "no drive D: yet";
  fs.AddDrive('d');
  EXPECT_TRUE(fs.CreateDirectory("D:\\Setup"));

  ASSERT_TRUE(fs.MakeFolders("C:\\Work\\Here"));
  ASSERT_TRUE(fs.SetCurrentDirectory("C:\\Work\\Here"));
  EXPECT_TRUE(fs.CreateDirectory("Sub"));
  EXPECT_TRUE(fs.Exists("C:\\Work\\Here\\Sub"));
  EXPECT_TRUE(fs.CreateDirectory("..\\Beside"));
  EXPECT_TRUE(fs.Exists("C:\\Work\\Beside"));
  EXPECT_TRUE(fs.CreateDirectory("\\AtRoot")) << "a leading separator means the drive's root";
  EXPECT_TRUE(fs.Exists("C:\\AtRoot"));
  EXPECT_TRUE(fs.CreateDirectory("C:Relative")) << "drive and relative name";
  EXPECT_TRUE(fs.Exists("C:\\Work\\Here\\Relative"));
  EXPECT_FALSE(fs.RemoveDirectory("C:\\Work\\Here")) << "the current folder is in use";
  EXPECT_FALSE(fs.SetCurrentDirectory("C:\\Nowhere"));
}

TEST(SimFileSystem, NamesKeepTheCaseTheyWereMadeWithAndRefuseForbiddenCharacters) {
  CSimFileSystem fs;
  ASSERT_TRUE(fs.CreateDirectory("C:\\Program Files"));
  ASSERT_TRUE(fs.PutFile("c:/program files//Readme.TXT", "x"));
  const FileSystemSnapshot snapshot = fs.Snapshot();
  ASSERT_EQ(1u, snapshot.count("C:\\PROGRAM FILES\\README.TXT"));
  EXPECT_EQ("C:\\Program Files\\Readme.TXT", snapshot.at("C:\\PROGRAM FILES\\README.TXT").path);
  for (const char* bad : {"C:\\a<b", "C:\\a|b", "C:\\a\"b", "C:\\a\tb", "C:\\a:b", "\\\\server\\share"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(fs.CreateDirectory(bad));
  }
}

TEST(SimFileSystem, InjectedFaultsStopTheOperationsTheyConcern) {
  CSimFileSystem fs;
  ASSERT_TRUE(fs.PutFile("C:\\Src\\a.txt", "aaaa"));
  ASSERT_TRUE(fs.PutFile("C:\\Dst\\small.txt", "aaaaaaaa"));

  fs.SetDiskFull('C', true);
  EXPECT_FALSE(fs.CreateDirectory("C:\\New"));
  EXPECT_FALSE(fs.CopyFile("C:\\Src\\a.txt", "C:\\Dst\\a.txt", true));
  EXPECT_TRUE(fs.CopyFile("C:\\Src\\a.txt", "C:\\Dst\\small.txt", false)) << "shrinking needs no space";
  FileHandle* f = fs.OpenForAppending("C:\\Dst\\small.txt");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0u, fs.Write(f, "more", 4));
  fs.Close(f);
  EXPECT_TRUE(fs.DeleteFile("C:\\Dst\\small.txt")) << "deleting frees space";
  fs.ClearFaults();

  fs.SetAccessDenied("C:\\Dst", true);
  EXPECT_FALSE(fs.CopyFile("C:\\Src\\a.txt", "C:\\Dst\\a.txt", true)) << "no new entries inside";
  EXPECT_FALSE(fs.CreateDirectory("C:\\Dst\\Sub"));
  EXPECT_FALSE(fs.SetAttributes("C:\\Dst", 0));
  EXPECT_TRUE(fs.CopyFile("C:\\Src\\a.txt", "C:\\Src\\b.txt", true)) << "elsewhere all is well";
  fs.ClearFaults();

  fs.SetInUse("C:\\Src\\a.txt", true);
  EXPECT_FALSE(fs.CopyFile("C:\\Src\\a.txt", "C:\\Dst\\c.txt", true));
  EXPECT_EQ(nullptr, fs.OpenForReading("C:\\Src\\a.txt"));
  EXPECT_FALSE(fs.DeleteFile("C:\\Src\\a.txt"));
  EXPECT_TRUE(fs.SetAttributes("C:\\Src\\a.txt", FILE_ATTR_HIDDEN)) << "attributes change in use";
  fs.SetInUse("C:\\Src\\a.txt", false);
  EXPECT_TRUE(fs.DeleteFile("C:\\Src\\a.txt"));
  EXPECT_EQ(0u, fs.OpenFileCount());
}

TEST(SimFileSystem, SnapshotsShowWhatChanged) {
  CSimFileSystem fs;
  ASSERT_TRUE(fs.PutFile("C:\\Keep.txt", "k", FILE_ATTR_ARCHIVE, 100));
  ASSERT_TRUE(fs.PutFile("C:\\Change.txt", "c", FILE_ATTR_ARCHIVE, 100));
  ASSERT_TRUE(fs.PutFile("C:\\Gone.txt", "g"));
  const FileSystemSnapshot before = fs.Snapshot();
  EXPECT_EQ("", DescribeDifferences(before, fs.Snapshot()));

  ASSERT_TRUE(fs.SetAttributes("C:\\Change.txt", FILE_ATTR_READONLY));
  ASSERT_TRUE(fs.DeleteFile("C:\\Gone.txt"));
  ASSERT_TRUE(fs.CreateDirectory("C:\\New"));
  const FileSystemSnapshot after = fs.Snapshot();
  EXPECT_TRUE(before != after);
  EXPECT_EQ(
      "changed: C:\\Change.txt (attributes 32 -> 1, time 100 -> 100, 1 -> 1 bytes)\n"
      "removed: C:\\Gone.txt\n"
      "added: C:\\New\n",
      DescribeDifferences(before, after));
}

TEST(SimFileSystem, ChangesAreStampedWithTheClock) {
  CSimFileSystem fs;
  fs.SetClock(5000);
  ASSERT_TRUE(fs.CreateDirectory("C:\\Dir"));
  FileHandle* f = fs.OpenForWriting("C:\\Dir\\a.txt");
  ASSERT_NE(nullptr, f);
  fs.Write(f, "x", 1);
  fs.Close(f);
  FileEntry dir, file;
  ASSERT_TRUE(fs.FindEntry("C:\\Dir", &dir));
  ASSERT_TRUE(fs.FindEntry("C:\\Dir\\a.txt", &file));
  EXPECT_EQ(5000u, dir.lastWriteTime);
  EXPECT_GT(file.lastWriteTime, dir.lastWriteTime);
  EXPECT_EQ(FILE_ATTR_ARCHIVE, file.attributes) << "a new file is marked for backup";
}

}  // namespace
