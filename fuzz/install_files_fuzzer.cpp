// CopyInstallFile and WriteUninstallLog on arbitrary names and roots, on a
// simulated machine that holds an installation source, an earlier install
// and the system folder. Whatever the names:
// - a copy adds only the destination folder's levels and the destination
//   file, changes at most the destination file, removes nothing, and
//   records exactly what it added; a reported copy holds the source's bytes,
//   a kept or failed one leaves an existing file's bytes alone;
// - the log touches only root\PM.UNI, appends exactly one section holding
//   the list newest first and empties the list, or on failure leaves the
//   file as it was (the list whole, or consumed by a failed write).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/sim_fixture.h"
#include "installer/engine/action_list.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/uninstall_log.h"
#include "platform/sim/sim_machine.h"

namespace {

constexpr const char* kSource = "D:\\Setup";
constexpr const char* kTarget = "C:\\Program Files\\Nimbra\\Pagemint";
constexpr platform::FileTime kSourceTime = 126000000000000000ULL;

// A root of about 300 characters, so that composed paths cross the limit.
std::string LongRoot(const std::string& base, std::size_t length) {
  std::string root = base;
  while (root.size() < length) root += "\\Folder";
  return root.substr(0, length);
}

void SetUpMachine(platform::sim::CSimMachine& machine) {
  machine.files.AddDrive('D');
  machine.files.PutFile("D:\\Setup\\Pagemint.exe", "new program", platform::FILE_ATTR_READONLY, kSourceTime);
  machine.files.PutFile("D:\\Setup\\Readme.txt", "new readme", platform::FILE_ATTR_READONLY, kSourceTime);
  machine.files.PutFile("D:\\Setup\\Pictures\\Logo.bmp", "new logo", platform::FILE_ATTR_READONLY, kSourceTime);
  machine.files.PutFile("C:\\Program Files\\Nimbra\\Pagemint\\Pagemint.exe", "old program",
                        platform::FILE_ATTR_ARCHIVE, kSourceTime - 1);
  machine.files.PutFile("C:\\Program Files\\Nimbra\\Pagemint\\Readme.txt", "user's readme",
                        platform::FILE_ATTR_READONLY, kSourceTime + 1);
  machine.files.PutFile("C:\\Program Files\\Nimbra\\Pagemint\\PM.UNI",
                        "<UnInstall Infomation>\r\n1 C:\\Old\\File.txt\r\n");
  machine.files.PutFile("C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL", "system library");
  machine.files.MakeFolders("C:\\Program Files\\Nimbra\\Pagemint\\PM.UNI Folder\\PM.UNI");
}

std::string Contents(platform::sim::CSimMachine& machine, const std::string& path) {
  std::string contents;
  machine.files.GetFile(path, &contents);
  return contents;
}

void FuzzCopy(fuzz::CInput& input, std::uint8_t mode, platform::sim::CSimMachine& machine) {
  const std::string name = input.Text(120);
  std::string sourceFolder = std::string(kSource) + input.Text(60);
  const char* destBases[] = {kTarget, "C:\\WINDOWS\\SYSTEM", "C:", ""};
  std::string destFolder = std::string(destBases[(mode >> 1) & 3]) + input.Text(200);
  if (mode & 8) destFolder = LongRoot(destFolder, 280 + input.Byte() % 30);
  if (mode & 16) sourceFolder = LongRoot(sourceFolder, 280 + input.Byte() % 30);
  const int replaceNewer = (mode >> 5) & 1;
  const bool withList = (mode & 64) != 0;

  const std::string destFile = destFolder + "\\" + name;
  const std::string destKey = fuzz::VolumeKey(destFile);
  const std::string sourceBytes = Contents(machine, sourceFolder + "\\" + name);
  const bool destExisted = machine.files.Exists(destFile);
  const std::string destBytesBefore = Contents(machine, destFile);
  const auto before = machine.files.Snapshot();

  ActionEntry end = {ACTION_END, nullptr, nullptr};
  ActionList list = &end;
  const int result = CopyInstallFile(name.c_str(), sourceFolder.c_str(), destFolder.c_str(), replaceNewer,
                                     withList ? &list : nullptr);
  const auto after = machine.files.Snapshot();
  const fuzz::Changes changes = fuzz::Compare(before, after);
  const std::string what = "CopyInstallFile(" + fuzz::Show(name) + ", " + fuzz::Show(sourceFolder) + ", " +
                           fuzz::Show(destFolder) + ")";

  fuzz::Check(result == COPY_FAILED || result == COPY_NEW || result == COPY_REPLACED || result == COPY_KEPT,
              what + ": result out of range");
  fuzz::Check(changes.removed.empty(), what + " removed " + (changes.removed.empty() ? "" : *changes.removed.begin()));
  // Allowed additions: the destination file and the levels of its folder.
  std::set<std::string> allowed;
  for (std::size_t i = 1; i <= destFolder.size(); ++i)
    if (i == destFolder.size() || destFolder[i] == '\\' || destFolder[i] == '/')
      allowed.insert(fuzz::VolumeKey(destFolder.substr(0, i)));
  allowed.insert(destKey);
  for (const std::string& key : changes.added)
    fuzz::Check(allowed.count(key) == 1, what + " created " + key);
  for (const std::string& key : changes.changed)
    fuzz::Check(key == destKey, what + " changed " + key);

  if (result == COPY_NEW || result == COPY_REPLACED) {
    if (!changes.added.empty() || !changes.changed.empty())
      fuzz::Check(Contents(machine, destFile) == sourceBytes, what + ": the copy differs from the source");
  } else if (destExisted) {
    fuzz::Check(Contents(machine, destFile) == destBytesBefore, what + ": a kept or failed copy changed the file");
  }
  if (result == COPY_REPLACED) fuzz::Check(destExisted, what + ": replaced a file that was not there");

  // With a list: exactly the added entries are recorded (folders and a new
  // file), so that an undo takes away all of it and nothing else.
  std::set<std::string> recorded;
  while (list != &end) {
    recorded.insert(fuzz::VolumeKey(list->path));
    list = PopAction(list);
  }
  if (withList) {
    fuzz::Check(recorded == changes.added, what + ": recorded entries are not the created ones");
  }
}

void FuzzLog(fuzz::CInput& input, std::uint8_t mode, platform::sim::CSimMachine& machine) {
  const char* rootBases[] = {kTarget, "C:\\Program Files\\Nimbra\\Pagemint\\PM.UNI Folder", "C:", ""};
  std::string root = std::string(rootBases[(mode >> 1) & 3]) + input.Text(120);
  if (mode & 8) root = LongRoot(root, 290 + input.Byte() % 15);

  ActionEntry end = {ACTION_END, nullptr, nullptr};
  ActionList list = &end;
  std::vector<std::string> lines;  // newest first, as the log must hold them
  const int count = input.Byte() % 8;
  for (int i = 0; i < count; ++i) {
    const int kind = 1 + input.Byte() % 4;
    const std::string path = input.Text(320);
    const ActionList head = AddAction(list, kind, path.c_str());
    if (head != list) lines.insert(lines.begin(), std::to_string(kind) + " " + path);
    list = head;
  }
  const std::string logPath = root + "\\PM.UNI";
  const std::string logKey = fuzz::VolumeKey(logPath);
  const bool existed = machine.files.Exists(logPath);
  const std::string old = Contents(machine, logPath);
  const auto before = machine.files.Snapshot();

  const int result = WriteUninstallLog(root.c_str(), &list);
  const fuzz::Changes changes = fuzz::Compare(before, machine.files.Snapshot());
  const std::string what = "WriteUninstallLog(" + fuzz::Show(root) + ")";
  fuzz::Check(changes.removed.empty(), what + " removed an entry");
  for (const std::string& key : changes.added) fuzz::Check(key == logKey, what + " created " + key);
  for (const std::string& key : changes.changed) fuzz::Check(key == logKey, what + " changed " + key);
  if (result == 1) {
    std::string expected = old + "<UnInstall Infomation>\r\n";
    for (const std::string& line : lines) expected += line + "\r\n";
    fuzz::Check(Contents(machine, logPath) == expected, what + ": the log holds " +
                                                            fuzz::Show(Contents(machine, logPath)));
    fuzz::Check(list == &end, what + ": the list was not emptied");
  } else {
    fuzz::Check(result == 0, what + ": result out of range");
    fuzz::Check(changes.added.empty() && changes.changed.empty(), what + " failed but changed the volume");
    fuzz::Check(!existed || Contents(machine, logPath) == old, what + " failed but changed the log");
    std::size_t left = 0;
    for (ActionList e = list; e != &end; e = e->next) ++left;
    // A log that could not be opened leaves the list whole; one whose write
    // failed has consumed it. Never anything in between.
    fuzz::Check(left == lines.size() || left == 0, what + " failed and lost part of the list");
  }
  while (list != &end) list = PopAction(list);
  fuzz::Check(machine.files.OpenFileCount() == 0, what + " left the log open");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CInput input(data, size);
  const std::uint8_t mode = input.Byte();
  platform::sim::CSimMachine machine;
  SetUpMachine(machine);
  if (mode & 128) machine.files.SetDiskFull('C', true);
  if (mode & 1)
    FuzzLog(input, mode, machine);
  else
    FuzzCopy(input, mode, machine);
  return 0;
}
