#include "installer/wizard/target_folder.h"
#include "platform/platform.h"
#include "platform/shell.h"

int BrowseForFolder(platform::Window owner, char* result) {
  platform::Shell& shell = *platform::Current().shell;
  for (;;) {
    platform::ShellItem item = shell.PickFolder(owner, "Select a folder");
    if (!item) return 0;
    bool converted = shell.ItemToPath(item, result);
    shell.ReleaseItem(item);
    // An item without a file-system path: the user picks again.
    if (converted) return 1;
  }
}
