#include "tests/wine_com_client/client_checks.h"

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", value);
  return text;
}

bool CClientChecks::Check(bool condition, const std::string& what) {
  if (!condition) {
    ++m_failures;
    std::printf("FAILED: %s\n", what.c_str());
  }
  return condition;
}

bool CClientChecks::CheckEqual(const std::string& expected, const std::string& actual, const std::string& what) {
  return Check(expected == actual, what + ": expected \"" + expected + "\", got \"" + actual + "\"");
}

bool CClientChecks::CheckHresult(long expected, long actual, const std::string& what) {
  return Check(expected == actual, what + ": expected " + Hex(static_cast<unsigned long>(expected)) + ", got " +
                                       Hex(static_cast<unsigned long>(actual)));
}
