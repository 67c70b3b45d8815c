#include "fuzz/sim_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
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
