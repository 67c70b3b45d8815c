#include "installer/uninstaller/uninstall_options.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Past the program's name: a quoted name runs to its closing quote, any
// other to the first blank.
const char* SkipProgramName(const char* p) {
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
    return p;
  }
  while (*p && !IsBlank(*p)) ++p;
  return p;
}

bool IsOption(const char* word, int length, const char* option) {
  int i = 0;
  for (; i < length && option[i]; ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != option[i]) return false;
  }
  return i == length && !option[i];
}

}  // namespace

int ParseUninstallOptions(const char* commandLine, UninstallOptions* options) {
  if (!options) return 0;
  UninstallOptions read;
  const char* p = commandLine ? SkipProgramName(commandLine) : "";
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    const char* word = p;
    while (*p && !IsBlank(*p)) ++p;
    const int length = static_cast<int>(p - word);
    if (IsOption(word, length, "/S"))
      read.quiet = 1;
    else
      return 0;
  }
  *options = read;
  return 1;
}
