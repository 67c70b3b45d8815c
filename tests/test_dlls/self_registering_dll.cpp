// A self-registering DLL for the installer's tests. Registration writes the
// key HKCU\Software\Nimbra\PagemintTest\<name> with the DLL's own path as its
// default value, so a test can see whether DllRegisterServer and
// DllUnregisterServer ran. The build makes one DLL per name from this file:
//   TEST_DLL_NAME            the key name (a string literal)
//   TEST_DLL_REGISTER_RESULT what DllRegisterServer returns after writing
//                            its key (S_OK unless a test wants a refusal)
//   TEST_DLL_NO_REGISTER     leaves the DllRegisterServer export out
#include <windows.h>

#ifndef TEST_DLL_NAME
#error TEST_DLL_NAME must name the DLL
#endif
#ifndef TEST_DLL_REGISTER_RESULT
#define TEST_DLL_REGISTER_RESULT S_OK
#endif

namespace {

const char KEY_PATH[] = "Software\\Nimbra\\PagemintTest\\" TEST_DLL_NAME;

HINSTANCE g_module = nullptr;

// Closes the key when the scope ends.
class RegKeyHolder {
 public:
  RegKeyHolder() = default;
  RegKeyHolder(const RegKeyHolder&) = delete;
  RegKeyHolder& operator=(const RegKeyHolder&) = delete;
  ~RegKeyHolder() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

#ifndef TEST_DLL_NO_REGISTER
HRESULT WriteRegistrationKey() {
  char path[MAX_PATH] = "";
  const DWORD length = GetModuleFileNameA(g_module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return E_FAIL;
  RegKeyHolder key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, KEY_PATH, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, key.Out(), nullptr) != ERROR_SUCCESS)
    return E_FAIL;
  if (RegSetValueExA(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                     length + 1) != ERROR_SUCCESS)
    return E_FAIL;
  return S_OK;
}
#endif

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

#ifndef TEST_DLL_NO_REGISTER
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  const HRESULT written = WriteRegistrationKey();
  return FAILED(written) ? written : TEST_DLL_REGISTER_RESULT;
}
#endif

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  // A key that is not there counts as unregistered.
  const LONG result = RegDeleteKeyA(HKEY_CURRENT_USER, KEY_PATH);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
