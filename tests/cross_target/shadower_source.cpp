#include "tests/cross_target/shadower_source.h"

#include "shadow/component/comumbracast.h"

bool CLinkedShadowerSource::Render(const RenderCase& renderCase, std::vector<std::uint8_t>& record,
                                   std::string& /*error*/) {
  // Used directly, never through AddRef and Release: it dies with the scope.
  CComUmbracast shadower;
  record = RunRenderCase(renderCase, shadower);
  return true;
}
