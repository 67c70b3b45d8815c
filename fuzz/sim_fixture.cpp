#include "fuzz/sim_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string CanonicalKey(const std::string& path) {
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

std::set<std::string> KeyAndAncestors(const std::string& key) {
  std::set<std::string> keys;
  for (std::size_t i = 0; i <= key.size(); ++i)
    if (i == key.size() || key[i] == '\\') keys.insert(key.substr(0, i));
  return keys;
}

Changes Compare(const platform::sim::FileSystemSnapshot& before,
                const platform::sim::FileSystemSnapshot& after) {
  Changes c;
  for (const auto& [key, entry] : after) {
    auto it = before.find(key);
    if (it == before.end())
      c.added.insert(key);
    else if (it->second != entry)
      c.changed.insert(key);
  }
  for (const auto& [key, entry] : before)
    if (!after.count(key)) c.removed.insert(key);
  return c;
}

std::string Show(const std::string& text) {
  std::string shown = "\"";
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '"') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  return shown + "\"";
}

}  // namespace fuzz
