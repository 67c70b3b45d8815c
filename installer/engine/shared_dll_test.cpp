#include <string>

#include "installer/engine/engine_test_support.h"
#include "installer/engine/shared_dll.h"

namespace {

int g_registerCalls = 0;
int g_unregisterCalls = 0;
HRESULT STDAPICALLTYPE RegisterOk() { ++g_registerCalls; return S_OK; }
HRESULT STDAPICALLTYPE RegisterFalse() { ++g_registerCalls; return S_FALSE; }
HRESULT STDAPICALLTYPE RegisterFails() { ++g_registerCalls; return E_FAIL; }
HRESULT STDAPICALLTYPE UnregisterOk() { ++g_unregisterCalls; return S_OK; }
HRESULT STDAPICALLTYPE UnregisterFails() { return E_FAIL; }

const char kSource[] = "D:\\Setup/System/SSR Dlls";
const char kSystem[] = "C:\\WINDOWS\\SYSTEM";
const std::string kInstalled = "C:\\WINDOWS\\SYSTEM\\PMImage.dll";

// What DllRegisterServer does in the DLL of the case.
enum class Exports { RegistersOk, ReturnsFalse, ReturnsFailure, NoRegisterExport };

class SharedDllTest : public EngineTest {
 protected:
  void SetUp() override {
    g_registerCalls = g_unregisterCalls = 0;
    files.AddDrive('D');
    ASSERT_TRUE(files.PutFile("D:\\Setup\\System\\SSR Dlls\\PMImage.dll", "new dll", 0, 200));
  }
  // The library that LoadLibrary finds at the installed path.
  void Provide(Exports exports) {
    machine.modules.AddLibrary(kInstalled);
    switch (exports) {
      case Exports::RegistersOk: machine.modules.AddExport(kInstalled, "DllRegisterServer", RegisterOk); break;
      case Exports::ReturnsFalse: machine.modules.AddExport(kInstalled, "DllRegisterServer", RegisterFalse); break;
      case Exports::ReturnsFailure: machine.modules.AddExport(kInstalled, "DllRegisterServer", RegisterFails); break;
      case Exports::NoRegisterExport: break;
    }
    machine.modules.AddExport(kInstalled, "DllUnregisterServer", UnregisterOk);
  }
};

TEST_F(SharedDllTest, OnlyANewCopyThatRegistersIsRecordedAndOnlyANewCopyThatDoesNotIsRemoved) {
  struct Case {
    const char* what;
    bool existing;  // an older copy of the DLL is in the system folder
    Exports exports;
    int result;
    const char* after;  // contents at the installed path afterwards
    bool recorded;
  } cases[] = {
      {"new, registers", false, Exports::RegistersOk, 1, "new dll", true},
      {"replaced, registers", true, Exports::RegistersOk, 1, "new dll", false},
      {"new, S_FALSE", false, Exports::ReturnsFalse, -1, "<no file>", false},
      {"replaced, S_FALSE", true, Exports::ReturnsFalse, -1, "new dll", false},
      {"new, E_FAIL", false, Exports::ReturnsFailure, -1, "<no file>", false},
      {"new, no DllRegisterServer", false, Exports::NoRegisterExport, -1, "<no file>", false},
      {"replaced, no DllRegisterServer", true, Exports::NoRegisterExport, -1, "new dll", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::sim::CSimMachine m;
    m.files.AddDrive('D');
    ASSERT_TRUE(m.files.PutFile("D:\\Setup\\System\\SSR Dlls\\PMImage.dll", "new dll", 0, 200));
    // A newer DLL in the system folder is replaced all the same.
    if (c.existing) {
      ASSERT_TRUE(m.files.PutFile(kInstalled, "old dll", platform::FILE_ATTR_READONLY, 900));
    }
    m.modules.AddLibrary(kInstalled);
    if (c.exports == Exports::RegistersOk) m.modules.AddExport(kInstalled, "DllRegisterServer", RegisterOk);
    if (c.exports == Exports::ReturnsFalse) m.modules.AddExport(kInstalled, "DllRegisterServer", RegisterFalse);
    if (c.exports == Exports::ReturnsFailure) m.modules.AddExport(kInstalled, "DllRegisterServer", RegisterFails);

    TestActionList list;
    EXPECT_EQ(c.result, InstallSharedDll("PMImage.dll", kSource, kSystem, &list.head));
    std::string contents = "<no file>";
    m.files.GetFile(kInstalled, &contents);
    EXPECT_EQ(c.after, contents);
    const Actions recorded = c.recorded ? Actions{{ACTION_DLL, kInstalled}} : Actions{};
    EXPECT_EQ(recorded, list.Entries());
    EXPECT_EQ(0, m.modules.LoadCount(kInstalled)) << "the DLL is freed again";
  }
}

TEST_F(SharedDllTest, AFailedCopyIsReportedWithoutLoadingAnything) {
  Provide(Exports::RegistersOk);
  TestActionList list;
  EXPECT_EQ(0, InstallSharedDll("Missing.dll", kSource, kSystem, &list.head));
  files.SetDiskFull('C', true);
  EXPECT_EQ(0, InstallSharedDll("PMImage.dll", kSource, kSystem, &list.head));
  EXPECT_EQ(0, g_registerCalls);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SharedDllTest, RegistrationCallsTheNamedEntryPointAndCountsOnlySOk) {
  Provide(Exports::RegistersOk);
  EXPECT_EQ(0, RegisterDll("C:\\WINDOWS\\SYSTEM\\Unknown.dll")) << "nothing to load";
  EXPECT_EQ(1, RegisterDll(kInstalled.c_str()));
  EXPECT_EQ(1, UnregisterDll(kInstalled.c_str()));
  EXPECT_EQ(1, g_registerCalls);
  EXPECT_EQ(1, g_unregisterCalls);
  EXPECT_EQ(0, machine.modules.LoadCount(kInstalled));

  const std::string other = "C:\\WINDOWS\\SYSTEM\\Other.dll";
  ASSERT_TRUE(files.PutFile(other, "dll"));
  machine.modules.AddLibrary(other);
  machine.modules.AddExport(other, "DllUnregisterServer", UnregisterFails);
  EXPECT_EQ(0, RegisterDll(other.c_str())) << "no DllRegisterServer";
  EXPECT_EQ(0, UnregisterDll(other.c_str())) << "E_FAIL";
  EXPECT_EQ(0, machine.modules.LoadCount(other));
}

TEST_F(SharedDllTest, RemovingARegisteredDllDeletesItEvenWhenUnregisteringFails) {
  const std::string other = "C:\\WINDOWS\\SYSTEM\\Other.dll";
  ASSERT_TRUE(files.PutFile(other, "dll", platform::FILE_ATTR_READONLY));
  machine.modules.AddLibrary(other);
  machine.modules.AddExport(other, "DllUnregisterServer", UnregisterFails);
  EXPECT_EQ(0, RemoveRegisteredDll(other.c_str()));
  EXPECT_FALSE(files.Exists(other));

  Provide(Exports::RegistersOk);
  ASSERT_TRUE(files.PutFile(kInstalled, "dll"));
  EXPECT_EQ(1, RemoveRegisteredDll(kInstalled.c_str()));
  EXPECT_FALSE(files.Exists(kInstalled));
  EXPECT_EQ(1, g_unregisterCalls);
}

}  // namespace

namespace {

// Two shared DLLs in use by a running program on Windows NT, where a loaded
// module can be renamed but not replaced or deleted: each is a failed copy
// (so the run offers its retry dialog), nothing is renamed aside, and the
// DLLs stay as they were. On Windows 98, without the replacing rename, the
// same DLLs not in use are replaced through the set-aside name.
TEST_F(SharedDllTest, ADllInUseOnNtIsAFailedCopyNotASilentRename) {
  Provide(Exports::RegistersOk);
  const std::string second = "C:\\WINDOWS\\SYSTEM\\PMText.dll";
  ASSERT_TRUE(files.PutFile("D:\\Setup\\System\\SSR Dlls\\PMText.dll", "new text dll", 0, 200));
  machine.modules.AddLibrary(second);
  machine.modules.AddExport(second, "DllRegisterServer", RegisterOk);
  for (const std::string& dll : {kInstalled, second}) {
    ASSERT_TRUE(files.PutFile(dll, "old dll", 0, 100));
    files.SetLoaded(dll, true);
  }
  EXPECT_EQ(0, InstallSharedDll("PMImage.dll", kSource, kSystem, nullptr));
  EXPECT_EQ(0, InstallSharedDll("PMText.dll", kSource, kSystem, nullptr));
  EXPECT_EQ("old dll", Contents(kInstalled));
  EXPECT_EQ("old dll", Contents(second));
  EXPECT_FALSE(files.Exists("C:\\WINDOWS\\SYSTEM\\~PMOLD.TMP"));
  EXPECT_FALSE(files.Exists("C:\\WINDOWS\\SYSTEM\\~PMCOPY.TMP"));

  files.SetLoaded(kInstalled, false);
  files.SetLoaded(second, false);
  files.SetReplacingMoveAvailable(false);
  EXPECT_EQ(1, InstallSharedDll("PMImage.dll", kSource, kSystem, nullptr));
  EXPECT_EQ(1, InstallSharedDll("PMText.dll", kSource, kSystem, nullptr));
  EXPECT_EQ("new dll", Contents(kInstalled));
  EXPECT_EQ("new text dll", Contents(second));
  EXPECT_FALSE(files.Exists("C:\\WINDOWS\\SYSTEM\\~PMOLD.TMP"));
}

}  // namespace
