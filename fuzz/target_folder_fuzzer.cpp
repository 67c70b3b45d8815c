// ValidateTargetRoot and CreateDirectoryPath on arbitrary paths (trimmed as
// the confirm page trims them), over a volume that already holds folders, a
// file and a read-only folder. Whatever
// the text, they may create only folders named by the path's own levels,
// never change or remove an entry that was there, record exactly the folders
// they made (CreateDirectoryPath with a list), and report success only with
// the folder in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/sim_fixture.h"
#include "installer/engine/action_list.h"
#include "installer/engine/create_directory_path.h"
#include "installer/wizard/target_folder.h"
#include "platform/sim/sim_machine.h"

namespace {

// Keys of every level the path names: the prefixes that end before a
// separator, and the whole path.
std::set<std::string> LevelKeys(const std::string& path) {
  std::set<std::string> keys;
  for (std::size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      const std::string key = fuzz::VolumeKey(path.substr(0, i));
      if (!key.empty()) keys.insert(key);
    }
  return keys;
}

void CheckOnlyLevelsAdded(const fuzz::Changes& changes, const std::string& path, const char* who) {
  fuzz::Check(changes.changed.empty() && changes.removed.empty(),
              std::string(who) + " changed or removed an existing entry for " + fuzz::Show(path));
  const std::set<std::string> levels = LevelKeys(path);
  for (const std::string& key : changes.added)
    fuzz::Check(levels.count(key) == 1,
                std::string(who) + " created " + key + ", outside the levels of " + fuzz::Show(path));
}

// The folder the path names is there (a drive's root always is). Read from
// a snapshot, since a lookup refuses a trailing separator that creation
// accepts.
bool IsFolder(platform::sim::CSimMachine& machine, const std::string& path) {
  const std::string key = fuzz::VolumeKey(path);
  if (key.size() == 2) return key == "C:";
  const auto snapshot = machine.files.Snapshot();
  auto it = snapshot.find(key);
  return it != snapshot.end() && it->second.directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CInput input(data, size);
  const std::uint8_t mode = input.Byte();
  // The confirm page drops what Windows drops from names before it checks
  // the text, and the install run creates folders only under the checked
  // one: both calls see the text as the product hands it to them.
  std::string text = input.Text(400);
  std::vector<char> trimmed(text.begin(), text.end());
  trimmed.push_back('\0');
  TrimTargetFolderName(trimmed.data());
  const std::string path(trimmed.data());

  platform::sim::CSimMachine machine;
  fuzz::CFuzzUi ui;
  machine.SetUi(&ui);
  machine.files.MakeFolders("C:\\Program Files\\Nimbra");
  machine.files.PutFile("C:\\Program Files\\Nimbra\\Pagemint.exe", "program");
  machine.files.MakeFolders("C:\\Locked");
  machine.files.SetAccessDenied("C:\\Locked", (mode & 2) != 0);
  if (mode & 4) machine.files.SetDiskFull('C', true);
  const auto before = machine.files.Snapshot();

  if (mode & 1) {
    // The confirm page's check; messages are answered Yes.
    const int result = ValidateTargetRoot(nullptr, path.c_str());
    const fuzz::Changes changes = fuzz::Compare(before, machine.files.Snapshot());
    CheckOnlyLevelsAdded(changes, path, "ValidateTargetRoot");
    fuzz::Check(result >= -1 && result <= 1, "ValidateTargetRoot result out of range");
    if (result != 0) fuzz::Check(IsFolder(machine, path), "accepted target is not a folder");
    if (result == -1) fuzz::Check(changes.added.empty(), "an existing target led to new folders");
    if (result == 0) fuzz::Check(ui.boxes > 0, "a refused target showed no message");
  } else {
    // The install's folder creation, with an action list.
    ActionEntry end = {ACTION_END, nullptr, nullptr};
    ActionList list = &end;
    const int result = CreateDirectoryPath(path.c_str(), nullptr, &list);
    const fuzz::Changes changes = fuzz::Compare(before, machine.files.Snapshot());
    CheckOnlyLevelsAdded(changes, path, "CreateDirectoryPath");
    fuzz::Check(result >= -1 && result <= 1, "CreateDirectoryPath result out of range");
    if (result != 0) fuzz::Check(IsFolder(machine, path), "CreateDirectoryPath success without the folder");
    if (result == -1) fuzz::Check(changes.added.empty(), "an existing folder led to new folders");
    // Exactly the created folders are recorded, each once, as ACTION_DIRECTORY.
    std::set<std::string> recorded;
    while (list != &end) {
      fuzz::Check(list->kind == ACTION_DIRECTORY, "CreateDirectoryPath recorded another kind");
      const std::string key = fuzz::VolumeKey(list->path);
      fuzz::Check(recorded.insert(key).second, "folder recorded twice: " + key);
      fuzz::Check(IsFolder(machine, list->path), "recorded folder is not there: " + key);
      list = PopAction(list);
    }
    fuzz::Check(recorded == changes.added, "the recorded folders are not the created ones for " +
                                               fuzz::Show(path));
  }
  return 0;
}
