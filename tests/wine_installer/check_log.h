// Collects the driver's findings: every failed expectation is printed at
// once with its reason, and the scenario fails when any was counted.
#pragma once
#include <string>

class CheckLog {
 public:
  // Counts a failure when ok is false; returns ok.
  bool Expect(bool ok, const std::string& what);
  // Prints an informational line.
  void Note(const std::string& what);
  int Failures() const { return m_failures; }

 private:
  int m_failures = 0;
};
