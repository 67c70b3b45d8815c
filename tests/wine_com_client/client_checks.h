// Checks of the Win32 COM client: each failed check prints what it expected
// and what it saw, and makes the program's exit code 1.
#pragma once
#include <cstdio>
#include <string>

class CClientChecks {
 public:
  virtual ~CClientChecks() = default;
  // Prints and counts a failure when condition is false.
  virtual bool Check(bool condition, const std::string& what);
  virtual bool CheckEqual(const std::string& expected, const std::string& actual, const std::string& what);
  virtual bool CheckHresult(long expected, long actual, const std::string& what);
  virtual int Failures() const { return m_failures; }

 private:
  int m_failures = 0;
};

std::string Hex(unsigned long value);
