// Registration and unregistration of the class on the simulated registry,
// compared key by key and value by value with the whole registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shadow/component/server/com_server.h"
#include "shadow/component/server/key_tree.h"
#include "shadow/component/server/server_test_machine.h"
#include "shadow/component/server/umbracast_class_table.h"

namespace {

using namespace platform;
using Lines = std::vector<std::string>;

// Every key and value registration adds, as the snapshot writes them:
// strings with their terminating zero, the description empty.
const Lines kRegistered = {
    R"(HKEY_CLASSES_ROOT\CComUmbracast.1)",
    R"(HKEY_CLASSES_ROOT\CComUmbracast.1 [@] REG_SZ "\0")",
    R"(HKEY_CLASSES_ROOT\CComUmbracast.1\CLSID)",
    R"(HKEY_CLASSES_ROOT\CComUmbracast.1\CLSID [@] REG_SZ "{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\0")",
    R"(HKEY_CLASSES_ROOT\CComUmbracast)",
    R"(HKEY_CLASSES_ROOT\CComUmbracast [@] REG_SZ "\0")",
    R"(HKEY_CLASSES_ROOT\CComUmbracast\CLSID)",
    R"(HKEY_CLASSES_ROOT\CComUmbracast\CLSID [@] REG_SZ "{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\0")",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D})",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D} [@] REG_SZ "\0")",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\ProgID)",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\ProgID [@] REG_SZ "CComUmbracast.1\0")",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\VersionIndependentProgID)",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\VersionIndependentProgID [@] REG_SZ "CComUmbracast\0")",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\InprocServer32)",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\InprocServer32 [@] REG_SZ "C:\\WINDOWS\\SYSTEM32\\ComUmbracast.dll\0")",
    R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\InprocServer32 [ThreadingModel] REG_SZ "both\0")",
};

Lines Merged(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

// Lines of `all` that lie in the key `path` or below it.
Lines Under(const Lines& all, const std::string& path) {
  Lines found;
  for (const std::string& line : all)
    if (line.compare(0, path.size(), path) == 0 &&
        (line.size() == path.size() || line[path.size()] == '\\' || line[path.size()] == ' '))
      found.push_back(line);
  return found;
}

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_server.Attach(CServerTestMachine::Instance(), UmbracastClassTable());
    m_before = m_machine.m_registry.Snapshot();
  }
  void TearDown() override {
    m_server.Detach();
    EXPECT_EQ(0u, m_machine.m_registry.OpenHandleCount()) << "every key opened is closed again";
  }

  CServerTestMachine m_machine;
  CComServer m_server;
  Lines m_before;
};

TEST_F(RegistrationTest, RegisterWritesEveryKeyAndValueAndNothingElse) {
  ASSERT_EQ(S_OK, m_server.RegisterServer());
  EXPECT_EQ(Merged(m_before, kRegistered), m_machine.m_registry.Snapshot());
  // Registering again changes nothing.
  ASSERT_EQ(S_OK, m_server.RegisterServer());
  EXPECT_EQ(Merged(m_before, kRegistered), m_machine.m_registry.Snapshot());
}

TEST_F(RegistrationTest, UnregisterLeavesTheRegistryAsItWas) {
  ASSERT_EQ(S_OK, m_server.RegisterServer());
  // Keys others added below the class's keys go too.
  RegKey key = 0;
  ASSERT_EQ(0, m_machine.m_registry.CreateKey(
                   REG_ROOT_CLASSES, "CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\\Implemented Categories\\{A}\\B", &key));
  m_machine.m_registry.CloseKey(key);
  ASSERT_EQ(0, m_machine.m_registry.CreateKey(REG_ROOT_CLASSES, "CComUmbracast\\CurVer", &key));
  m_machine.m_registry.CloseKey(key);

  EXPECT_EQ(S_OK, m_server.UnregisterServer());
  EXPECT_EQ(m_before, m_machine.m_registry.Snapshot());
}

TEST_F(RegistrationTest, UnregisterOfANeverRegisteredClassSucceeds) {
  EXPECT_EQ(S_OK, m_server.UnregisterServer());
  EXPECT_EQ(m_before, m_machine.m_registry.Snapshot());

  // Not even "CLSID" there.
  ASSERT_EQ(0, DeleteKeyTree(REG_ROOT_CLASSES, "CLSID"));
  EXPECT_EQ(S_OK, m_server.UnregisterServer());
  EXPECT_TRUE(m_machine.m_registry.Snapshot().empty());
}

TEST_F(RegistrationTest, UnregisterIgnoresKeysItCannotRemove) {
  struct Case {
    const char* lockedKey;  // below HKEY_CLASSES_ROOT, cannot be opened
    const char* keptTree;   // what stays of the registration
  };
  const Case cases[] = {
      // The other top keys still go.
      {"CComUmbracast.1", R"(HKEY_CLASSES_ROOT\CComUmbracast.1)"},
      // Deletion below the class key stops at its first subkey (in name
      // order, InprocServer32), so the class key stays whole.
      {"CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\\InprocServer32",
       R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lockedKey);
    ASSERT_EQ(S_OK, m_server.RegisterServer());
    m_machine.m_registry.FailKeyOpening(REG_ROOT_CLASSES, c.lockedKey, REG_ERROR_ACCESS_DENIED);
    EXPECT_EQ(S_OK, m_server.UnregisterServer());
    EXPECT_EQ(Merged(m_before, Under(kRegistered, c.keptTree)), m_machine.m_registry.Snapshot());
    EXPECT_EQ(0u, m_machine.m_registry.OpenHandleCount()) << "a deletion that stops closes its keys";
    m_machine.m_registry.ClearFaults();
    EXPECT_EQ(S_OK, m_server.UnregisterServer());
    EXPECT_EQ(m_before, m_machine.m_registry.Snapshot());
  }
}

TEST_F(RegistrationTest, FailedKeyCreationEndsRegistrationWithItsSystemError) {
  struct Case {
    const char* key;  // below HKEY_CLASSES_ROOT
    long error;
    HRESULT expected;
    // The keys of kRegistered, up to and excluding the failed one, stay.
    const char* lastKeptLine;
  };
  const Case cases[] = {
      {"CComUmbracast.1", REG_ERROR_ACCESS_DENIED, static_cast<HRESULT>(0x80070005), nullptr},
      {"CComUmbracast.1\\CLSID", 1314, static_cast<HRESULT>(0x80070522), R"(HKEY_CLASSES_ROOT\CComUmbracast.1 [@] REG_SZ "\0")"},
      {"CComUmbracast", 0x00012345, static_cast<HRESULT>(0x80072345), R"(HKEY_CLASSES_ROOT\CComUmbracast.1\CLSID [@] REG_SZ "{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\0")"},
      {"CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}", REG_ERROR_ACCESS_DENIED, static_cast<HRESULT>(0x80070005), R"(HKEY_CLASSES_ROOT\CComUmbracast\CLSID [@] REG_SZ "{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\0")"},
      {"CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\\InprocServer32", 1450, static_cast<HRESULT>(0x800705AA), R"(HKEY_CLASSES_ROOT\CLSID\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\VersionIndependentProgID [@] REG_SZ "CComUmbracast\0")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    m_server.UnregisterServer();
    m_machine.m_registry.FailKeyCreation(REG_ROOT_CLASSES, c.key, c.error);
    EXPECT_EQ(c.expected, m_server.RegisterServer());
    m_machine.m_registry.ClearFaults();

    Lines kept;
    if (c.lastKeptLine != nullptr) {
      auto last = std::find(kRegistered.begin(), kRegistered.end(), c.lastKeptLine);
      ASSERT_NE(kRegistered.end(), last);
      kept.assign(kRegistered.begin(), last + 1);
    }
    EXPECT_EQ(Merged(m_before, kept), m_machine.m_registry.Snapshot());
    EXPECT_EQ(0u, m_machine.m_registry.OpenHandleCount());
  }
}

TEST_F(RegistrationTest, ClassKeyNeedsAnOpenableClsidKey) {
  m_machine.m_registry.FailKeyOpening(REG_ROOT_CLASSES, "CLSID", REG_ERROR_ACCESS_DENIED);
  EXPECT_EQ(static_cast<HRESULT>(0x80070005), m_server.RegisterServer());
  m_machine.m_registry.ClearFaults();

  // "CLSID" is opened, never created.
  ASSERT_EQ(0, DeleteKeyTree(REG_ROOT_CLASSES, "CLSID"));
  EXPECT_EQ(static_cast<HRESULT>(0x80070002), m_server.RegisterServer());
  RegKey key = 0;
  EXPECT_EQ(REG_ERROR_FILE_NOT_FOUND, m_machine.m_registry.OpenKey(REG_ROOT_CLASSES, "CLSID", RegAccess::Read, &key));
}

}  // namespace
