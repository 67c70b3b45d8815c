#include "tests/cross_target/com_shadower_source.h"

#include <cstdio>
#include <utility>

#include "shadow/component/component_guids.h"
#include "shadow/component/icomumbracast.h"

namespace {

// RenderShadow is the 17th entry of IComUmbracast's virtual table.
constexpr int RENDER_SHADOW_SLOT = 16;

std::string HexText(HRESULT value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
  return text;
}

// The file of the module whose code a virtual table entry points into;
// empty when the address lies in no module.
std::string ModuleOfMethod(IComUmbracast* object, int slot) {
  void* const* table = *reinterpret_cast<void* const* const*>(object);
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT: the object keeps the DLL loaded, no handle to free.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(table[slot]), &module))
    return "";
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return length == 0 || length >= sizeof path ? "" : std::string(path, length);
}

}  // namespace

CComShadowerSource::CComShadowerSource(std::string dllPath)
    : m_apartment(COINIT_APARTMENTTHREADED), m_dllPath(std::move(dllPath)) {}

bool CComShadowerSource::Start(std::string& error) {
  if (SUCCEEDED(m_apartment.Result())) return true;
  error = "CoInitializeEx gave " + HexText(m_apartment.Result());
  return false;
}

bool CComShadowerSource::Render(const RenderCase& renderCase, std::vector<std::uint8_t>& record,
                                std::string& error) {
  CComPointer<IComUmbracast> shadower;
  const HRESULT created =
      CoCreateInstance(CLSID_CComUmbracast, nullptr, CLSCTX_INPROC_SERVER, IID_IComUmbracast, shadower.Out());
  if (FAILED(created) || shadower.Get() == nullptr) {
    error = "CoCreateInstance of CComUmbracast gave " + HexText(created) + " (is ComUmbracast.dll registered?)";
    return false;
  }
  // The program links the same code; a dump of that would prove nothing.
  const std::string module = ModuleOfMethod(shadower.Get(), RENDER_SHADOW_SLOT);
  if (lstrcmpiA(module.c_str(), m_dllPath.c_str()) != 0) {
    error = "the object's RenderShadow lies in \"" + module + "\", not in \"" + m_dllPath + "\" as expected";
    return false;
  }
  if (!m_moduleReported) {
    std::printf("render_dump: objects created through COM from %s\n", module.c_str());
    m_moduleReported = true;
  }
  record = RunRenderCase(renderCase, *shadower.Get());
  return true;
}
