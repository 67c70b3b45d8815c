#include "tests/wine_com_client/library_check.h"

#include <vector>

#include "platform/com_types.h"
#include "platform/modules.h"
#include "platform/win32/modules_win32.h"
#include "shadow/component/component_guids.h"
#include "tests/wine_com_client/com_pointer.h"

namespace {

using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

FARPROC Export(HMODULE module, const char* nameOrOrdinal) { return GetProcAddress(module, nameOrOrdinal); }

}  // namespace

void CheckExports(CClientChecks& checks, const char* dllPath) {
  platform::win32::CWin32Modules modules;
  platform::CLoadedLibrary library(modules);
  if (!checks.Check(library.Load(dllPath), std::string("LoadLibrary ") + dllPath)) return;
  auto* module = static_cast<HMODULE>(library.Get());

  const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"};
  for (int ordinal = 1; ordinal <= 4; ++ordinal) {
    const char* name = names[ordinal - 1];
    FARPROC byName = Export(module, name);
    FARPROC byOrdinal = Export(module, MAKEINTRESOURCEA(ordinal));
    checks.Check(byName != nullptr, std::string("export ") + name);
    checks.Check(byName == byOrdinal, std::string(name) + " is ordinal " + std::to_string(ordinal));
  }

  const platform::RegistrationEntry canUnloadNow = modules.FindRegistrationEntry(module, "DllCanUnloadNow");
  const auto getClassObject = reinterpret_cast<GetClassObjectFunction>(
      reinterpret_cast<void (*)()>(Export(module, "DllGetClassObject")));
  if (canUnloadNow == nullptr || getClassObject == nullptr) return;
  checks.CheckHresult(S_OK, canUnloadNow(), "DllCanUnloadNow of a fresh library");
  {
    CComPointer<IClassFactory> factory;
    checks.CheckHresult(S_OK, getClassObject(CLSID_CComUmbracast, IID_IClassFactory, factory.Out()),
                        "DllGetClassObject");
    checks.CheckHresult(S_FALSE, canUnloadNow(), "DllCanUnloadNow while the factory is held");
  }
  checks.CheckHresult(S_OK, canUnloadNow(), "DllCanUnloadNow after the factory's release");
  void* out = reinterpret_cast<void*>(0x1234);
  checks.CheckHresult(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_IComUmbracast, IID_IClassFactory, &out),
                      "DllGetClassObject of another class");
  checks.Check(out == nullptr, "out pointer cleared for another class");
}

void CallRegistration(CClientChecks& checks, const char* dllPath, const char* entryName) {
  platform::win32::CWin32Modules modules;
  platform::CLoadedLibrary library(modules);
  if (!checks.Check(library.Load(dllPath), std::string("LoadLibrary ") + dllPath)) return;
  const platform::RegistrationEntry entry = modules.FindRegistrationEntry(library.Get(), entryName);
  if (!checks.Check(entry != nullptr, std::string("export ") + entryName)) return;
  checks.CheckHresult(S_OK, entry(), entryName);
}

std::string LoadedPath(CClientChecks& checks, const char* dllPath) {
  platform::win32::CWin32Modules modules;
  platform::CLoadedLibrary library(modules);
  if (!checks.Check(library.Load(dllPath), std::string("LoadLibrary ") + dllPath)) return "";
  char path[260];
  modules.GetModulePath(library.Get(), path, sizeof path);
  return path;
}

void CheckVersionResource(CClientChecks& checks, const char* dllPath) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(dllPath, &ignored);
  if (!checks.Check(size != 0, "the DLL has a version resource")) return;
  std::vector<char> data(size);
  if (!checks.Check(GetFileVersionInfoA(dllPath, 0, size, data.data()) != FALSE, "GetFileVersionInfoA")) return;

  void* block = nullptr;
  UINT length = 0;
  char root[] = "\\";
  if (checks.Check(VerQueryValueA(data.data(), root, &block, &length) && length >= sizeof(VS_FIXEDFILEINFO),
                   "fixed version record")) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
    checks.Check(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000001,
                 "file version 1.0.0.1, got " + Hex(fixed->dwFileVersionMS) + " " + Hex(fixed->dwFileVersionLS));
    checks.Check(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00000001,
                 "product version 1.0.0.1");
  }

  const char* strings[][2] = {
      {"Comments", "Component for generating shadows of flat objects on flat backgrounds"},
      {"CompanyName", "Nimbra"},
      {"FileDescription", "ComUmbracast"},
      {"FileVersion", "1, 0, 0, 1"},
      {"InternalName", "ComUmbracast"},
      {"OriginalFilename", "ComUmbracast.dll"},
      {"ProductName", "Pagemint"},
      {"ProductVersion", "1, 0, 0, 1"},
  };
  for (const auto& entry : strings) {
    std::string query = std::string("\\StringFileInfo\\040904B0\\") + entry[0];
    char* text = nullptr;
    UINT textLength = 0;
    const bool found = VerQueryValueA(data.data(), &query[0], reinterpret_cast<void**>(&text), &textLength) &&
                       text != nullptr;
    if (checks.Check(found, std::string("version string ") + entry[0])) checks.CheckEqual(entry[1], text, entry[0]);
  }
}
