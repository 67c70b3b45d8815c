#include "installer/engine/create_directory_path.h"
#include "installer/wizard/target_folder.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// \, / and : pass, although the message names them, since every full path
// holds them; bytes of 128 and above (accented letters) pass as well.
bool IsRefusedByte(unsigned char c) {
  if (c >= 1 && c <= 31) return true;
  switch (c) {
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
    case '"':
      return true;
    default:
      return false;
  }
}

void ShowError(platform::Window page, const char* text) {
  platform::Current().ui->ShowMessageBox(page, text, "Error", platform::MessageBoxButtons::Ok);
}

}  // namespace

int ValidateTargetRoot(platform::Window page, const char* target) {
  for (const char* p = target; *p; ++p) {
    if (IsRefusedByte(static_cast<unsigned char>(*p))) {
      ShowError(page,
                "Your target directory name should not contain any of the \ncharacters: \\ / : * "
                "? \" < > |, or ASCII codes below 32.");
      return 0;
    }
  }
  platform::FileEntry entry;
  if (platform::Current().files->FindEntry(target, &entry)) {
    if (entry.attributes & platform::FILE_ATTR_DIRECTORY) return -1;
    ShowError(page, "Non-directory file found in path, try a different directory");
    return 0;
  }
  platform::MessageBoxAnswer answer = platform::Current().ui->ShowMessageBox(
      page, "Target folder could not be found - Create?", "Warning",
      platform::MessageBoxButtons::YesNo);
  if (answer != platform::MessageBoxAnswer::Yes) return 0;
  // Folders made here are not recorded: neither undo nor uninstall removes them.
  if (CreateDirectoryPath(target, nullptr, nullptr) != 0) return 1;
  ShowError(page,
            "Error - Target directory could not be created.\nMake sure your directory name does "
            "not contain\nany of the characters: \\ / : * ? \" < > |, or ASCII\ncodes below 32.");
  return 0;
}
