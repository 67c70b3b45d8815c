#include "installer/engine/temporary_names.h"

#include <cstring>

#include "installer/engine/action_list.h"

namespace {

bool IsNamed(const char* path, const char* name) {
  const std::size_t length = std::strlen(path);
  const std::size_t nameLength = std::strlen(name);
  if (length <= nameLength) return false;
  const char* last = path + length - nameLength;
  return (last[-1] == '\\' || last[-1] == '/') && ComparePathNames(last, name) == 0;
}

}  // namespace

int IsTemporaryName(const char* path) {
  return path && (IsNamed(path, TEMPORARY_COPY_NAME) || IsNamed(path, SET_ASIDE_NAME)) ? 1 : 0;
}
