#include "installer/engine/install_font_file.h"

#include "installer/engine/bounded_path.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/temporary_copy.h"
#include "platform/file_system.h"
#include "platform/platform.h"

int InstallFontFile(const char* name, const char* sourceFolder, const char* fontsFolder) {
  char destination[PATH_BUFFER_SIZE];
  char source[PATH_BUFFER_SIZE];
  if (!ComposePath(destination, PATH_BUFFER_SIZE, fontsFolder, "\\", name) ||
      !ComposePath(source, PATH_BUFFER_SIZE, sourceFolder, "\\", name))
    return 0;
  platform::FileSystem& files = *platform::Current().files;
  // Whatever font of that name is installed stays: the user may rely on it.
  platform::FileEntry entry;
  if (files.FindEntry(destination, &entry)) return 1;
  char temporary[PATH_BUFFER_SIZE];
  if (!CopyToTemporary(source, fontsFolder, temporary)) return 0;
  return PutTemporaryInPlace(temporary, fontsFolder, destination, 0);
}
