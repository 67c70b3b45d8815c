#include "installer/engine/bounded_path.h"

#include <cstring>

int ComposePath(char* buffer, int size, const char* a, const char* b, const char* c,
                const char* d) {
  if (size <= 0) return 0;
  const char* parts[] = {a, b, c, d};
  std::size_t length = 0;
  for (const char* part : parts) {
    if (!part) continue;
    const std::size_t n = std::strlen(part);
    // The terminator needs one place too.
    if (n >= static_cast<std::size_t>(size) - length) {
      buffer[0] = '\0';
      return 0;
    }
    std::memmove(buffer + length, part, n);
    length += n;
  }
  buffer[length] = '\0';
  return 1;
}
