// The server's class factory, counts and lock transitions, and the errors of
// DllGetClassObject and CreateInstance.
#include <gtest/gtest.h>

#include "shadow/component/component_guids.h"
#include "shadow/component/icomumbracast.h"
#include "shadow/component/server/com_server.h"
#include "shadow/component/server/server_test_machine.h"
#include "shadow/component/server/umbracast_class_table.h"
#include "shadow/component/server_lock.h"

namespace {

const GUID kOtherId = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
// Looks like a caller's stale value in an out pointer.
void* const kStale = reinterpret_cast<void*>(0x1234);

// The library as loaded: attached to the real class table, detached again
// at the end. Every test must leave the library unlocked.
class ComServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, ServerLockCount());
    m_server.Attach(CServerTestMachine::Instance(), UmbracastClassTable());
  }
  void TearDown() override {
    m_server.Detach();
    EXPECT_EQ(0, ServerLockCount());
  }

  IClassFactory* GetFactory() {
    void* out = nullptr;
    EXPECT_EQ(S_OK, m_server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, &out));
    return static_cast<IClassFactory*>(out);
  }

  CServerTestMachine m_machine;
  CComServer m_server;
};

TEST_F(ComServerTest, FactoryIsCachedAndLocksTheLibraryWhileAClientHoldsIt) {
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());
  IClassFactory* first = GetFactory();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(S_FALSE, m_server.CanUnloadNow());
  EXPECT_EQ(1, ServerLockCount());

  // The same factory for every request, also through IUnknown.
  IClassFactory* second = GetFactory();
  void* unknown = nullptr;
  ASSERT_EQ(S_OK, m_server.GetClassObject(CLSID_CComUmbracast, IID_IUnknown, &unknown));
  EXPECT_EQ(first, second);
  EXPECT_EQ(static_cast<IUnknown*>(first), unknown);
  EXPECT_EQ(1, ServerLockCount()) << "only the first client reference locks the library";

  static_cast<IUnknown*>(unknown)->Release();
  second->Release();
  EXPECT_EQ(S_FALSE, m_server.CanUnloadNow());
  // The cache keeps the last unit: the factory lives on, the library is free.
  EXPECT_EQ(1u, first->Release());
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());
  EXPECT_EQ(first, GetFactory());
  first->Release();
}

TEST_F(ComServerTest, DetachReleasesTheCachedFactory) {
  IClassFactory* factory = GetFactory();
  ASSERT_NE(nullptr, factory);
  m_server.Detach();
  // Only the client's reference is left; its Release destroys the factory.
  EXPECT_EQ(0u, factory->Release());
  m_server.Attach(CServerTestMachine::Instance(), UmbracastClassTable());
}

TEST_F(ComServerTest, ObjectsAndLockServerKeepTheLibraryLocked) {
  IClassFactory* factory = GetFactory();
  ASSERT_NE(nullptr, factory);
  void* out = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IComUmbracast, &out));
  auto* object = static_cast<IComUmbracast*>(out);
  factory->Release();
  EXPECT_EQ(S_FALSE, m_server.CanUnloadNow()) << "the object locks the library";

  EXPECT_EQ(2u, object->AddRef());
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(S_FALSE, m_server.CanUnloadNow());
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());

  factory = GetFactory();
  EXPECT_EQ(S_OK, factory->LockServer(1));
  factory->Release();
  EXPECT_EQ(S_FALSE, m_server.CanUnloadNow()) << "LockServer(1) holds until LockServer(0)";
  factory = GetFactory();
  EXPECT_EQ(S_OK, factory->LockServer(0));
  factory->Release();
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());
}

TEST_F(ComServerTest, ObjectGivesOutItsTwoInterfacesAsOnePointer) {
  IClassFactory* factory = GetFactory();
  void* unknown = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, &unknown));
  void* custom = nullptr;
  EXPECT_EQ(S_OK, static_cast<IUnknown*>(unknown)->QueryInterface(IID_IComUmbracast, &custom));
  EXPECT_EQ(unknown, custom);
  void* other = kStale;
  EXPECT_EQ(E_NOINTERFACE, static_cast<IUnknown*>(unknown)->QueryInterface(IID_IClassFactory, &other));
  EXPECT_EQ(nullptr, other);
  static_cast<IUnknown*>(custom)->Release();
  static_cast<IUnknown*>(unknown)->Release();
  factory->Release();
}

TEST_F(ComServerTest, GetClassObjectErrorsClearTheOutPointer) {
  EXPECT_EQ(E_POINTER, m_server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, nullptr));

  void* out = kStale;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, m_server.GetClassObject(kOtherId, IID_IClassFactory, &out));
  EXPECT_EQ(nullptr, out);
  // The interface identifier is no class identifier.
  out = kStale;
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, m_server.GetClassObject(IID_IComUmbracast, IID_IClassFactory, &out));
  EXPECT_EQ(nullptr, out);

  out = kStale;
  EXPECT_EQ(E_NOINTERFACE, m_server.GetClassObject(CLSID_CComUmbracast, IID_IComUmbracast, &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(0, ServerLockCount());
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());
}

TEST_F(ComServerTest, CreateInstanceErrorsLeaveNoObjectAndNoLock) {
  IClassFactory* factory = GetFactory();
  ASSERT_NE(nullptr, factory);
  const int locked = ServerLockCount();
  IUnknown* outer = reinterpret_cast<IUnknown*>(factory);

  struct Case {
    const char* rule;
    IUnknown* outer;
    const IID* interfaceId;
    HRESULT expected;
  };
  const Case cases[] = {
      {"aggregation is refused", outer, &IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"aggregation is refused before the interface is looked at", outer, &kOtherId, CLASS_E_NOAGGREGATION},
      {"an interface the object lacks", nullptr, &IID_IClassFactory, E_NOINTERFACE},
      {"an unknown interface", nullptr, &kOtherId, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    void* out = kStale;
    EXPECT_EQ(c.expected, factory->CreateInstance(c.outer, *c.interfaceId, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(locked, ServerLockCount());
  }
  EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IComUmbracast, nullptr));
  EXPECT_EQ(locked, ServerLockCount());

  void* out = kStale;
  EXPECT_EQ(E_POINTER, factory->QueryInterface(IID_IClassFactory, nullptr));
  EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IComUmbracast, &out));
  EXPECT_EQ(nullptr, out);
  factory->Release();
}

}  // namespace
