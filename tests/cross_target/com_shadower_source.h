// The shadower for each case created through CoCreateInstance by class id,
// so that the rendering runs in the registered ComUmbracast.dll and crosses
// the real COM interface. Windows build only.
#pragma once
#include <string>

#include "tests/cross_target/shadower_source.h"
#include "tests/wine_com_client/com_pointer.h"

class CComShadowerSource : public CShadowerSource {
 public:
  // dllPath: the DLL whose registration the test made; every object's code
  // must come from that file, not from the program or another copy.
  explicit CComShadowerSource(std::string dllPath);
  // False, with the reason, when COM could not be initialised.
  virtual bool Start(std::string& error);
  bool Render(const RenderCase& renderCase, std::vector<std::uint8_t>& record, std::string& error) override;

 private:
  CComApartment m_apartment;
  std::string m_dllPath;
  bool m_moduleReported = false;
};
