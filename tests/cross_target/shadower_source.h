// Where render_dump gets the shadower for each case: an object built from
// the code linked into the program, or (Windows build) one that COM creates
// from the registered ComUmbracast.dll.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/cross_target/render_cases.h"

class CShadowerSource {
 public:
  virtual ~CShadowerSource() = default;
  // Renders one case on a new object into record; false, with the reason in
  // error, when no object could be had.
  virtual bool Render(const RenderCase& renderCase, std::vector<std::uint8_t>& record, std::string& error) = 0;
};

// A CComUmbracast of the linked code, on the stack for each case.
class CLinkedShadowerSource : public CShadowerSource {
 public:
  bool Render(const RenderCase& renderCase, std::vector<std::uint8_t>& record, std::string& error) override;
};
