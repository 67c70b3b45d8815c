#include "installer/wizard/program_folder.h"

#include "platform/modules.h"
#include "platform/platform.h"

int GetProgramFolder(char* buffer, unsigned capacity) {
  if (capacity < 2) return 0;
  std::uint32_t length = platform::Current().modules->GetModulePath(nullptr, buffer, capacity);
  if (length == 0) return 0;
  // The system cuts a path that does not fit; the folder of a cut path is
  // some other folder.
  if (length >= capacity - 1) return 0;
  for (std::uint32_t i = length - 1; i >= 1; --i) {
    if (buffer[i] == '\\' || buffer[i] == '/') {
      buffer[i] = '\0';
      break;
    }
  }
  return 1;
}
