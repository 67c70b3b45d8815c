#include "tests/wine_installer/check_log.h"

#include <cstdio>

bool CheckLog::Expect(bool ok, const std::string& what) {
  if (!ok) {
    ++m_failures;
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
  }
  return ok;
}

void CheckLog::Note(const std::string& what) {
  std::printf("  %s\n", what.c_str());
  std::fflush(stdout);
}
