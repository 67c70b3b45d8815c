#include "tests/support/volume_key.h"

#include <vector>

namespace sim_install {

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string VolumeKey(const std::string& path) {
  if (path.empty()) return "";
  std::size_t start = 0;
  char drive = 'C';
  if (path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':') {
    drive = Upper(path[0]);
    start = 2;
  } else if (IsSeparator(path[0]) && path.size() > 1 && IsSeparator(path[1])) {
    return "";  // UNC names are not simulated
  }
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = start; i <= path.size(); ++i) {
    const char c = i < path.size() ? path[i] : '\\';
    if (IsSeparator(c)) {
      // As the simulated machine: a name loses its trailing dots and blanks.
      if (part != "." && part != "..")
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
      continue;
    }
    part += Upper(c);
  }
  std::string key = std::string(1, drive) + ":";
  for (const std::string& p : parts) key += "\\" + p;
  return key;
}

}  // namespace sim_install
