// The test DLLs do what the installer's tests count on: the shipped ones
// register (S_OK) and unregister, leaving and removing their key; the
// refusing one answers S_FALSE; the other has no DllRegisterServer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#ifndef TEST_DLL_DIR
#error TEST_DLL_DIR names the folder of the shipped DLLs
#endif

namespace {

using Entry = HRESULT(STDAPICALLTYPE*)();

std::string KeyOf(const std::string& name) { return "Software\\Nimbra\\PagemintTest\\" + name; }

std::string RecordedPath(const std::string& name) {
  char buffer[MAX_PATH] = "";
  LONG size = sizeof buffer;
  if (RegQueryValueA(HKEY_CURRENT_USER, KeyOf(name).c_str(), buffer, &size) != ERROR_SUCCESS)
    return {};
  return buffer;
}

class Library {
 public:
  explicit Library(const std::string& path) : m_module(LoadLibraryA(path.c_str())) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  HMODULE Get() const { return m_module; }
  Entry Find(const char* name) const {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
  }

 private:
  HMODULE m_module;
};

TEST(TestDlls, ShippedOnesRegisterAndUnregister) {
  for (const char* name : {"PMImage", "PMFilter", "PMText", "PMButton", "PMTexture", "PMPrompt"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(TEST_DLL_DIR) + "/" + name + ".dll";
    Library dll(path);
    ASSERT_NE(dll.Get(), nullptr);
    Entry reg = dll.Find("DllRegisterServer");
    Entry unreg = dll.Find("DllUnregisterServer");
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(unreg, nullptr);

    EXPECT_EQ(reg(), S_OK);
    char full[MAX_PATH] = "";
    GetModuleFileNameA(dll.Get(), full, MAX_PATH);
    EXPECT_STRCASEEQ(RecordedPath(name).c_str(), full);
    EXPECT_EQ(unreg(), S_OK);
    EXPECT_EQ(RecordedPath(name), "");
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(unreg(), S_OK);
  }
}

TEST(TestDlls, VariantsRefuseRegistration) {
  const std::string variants = std::string(TEST_DLL_VARIANT_DIR) + "/";
  Library refusing(variants + "PMRefuse.dll");
  ASSERT_NE(refusing.Get(), nullptr);
  ASSERT_NE(refusing.Find("DllRegisterServer"), nullptr);
  EXPECT_EQ(refusing.Find("DllRegisterServer")(), S_FALSE);
  EXPECT_EQ(refusing.Find("DllUnregisterServer")(), S_OK);

  Library missing(variants + "PMNoReg.dll");
  ASSERT_NE(missing.Get(), nullptr);
  EXPECT_EQ(missing.Find("DllRegisterServer"), nullptr);
  EXPECT_NE(missing.Find("DllUnregisterServer"), nullptr);
}

TEST(TestDlls, RuntimeStandInLoads) {
  Library runtime(std::string(TEST_DLL_DIR) + "/MSVCRT40.DLL");
  EXPECT_NE(runtime.Get(), nullptr);
}

}  // namespace
