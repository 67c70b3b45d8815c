// Out of memory in the server: the factory and the object are allocated
// with nothrow new, which this test program replaces with one that can be
// made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "shadow/component/component_guids.h"
#include "shadow/component/icomumbracast.h"
#include "shadow/component/server/com_server.h"
#include "shadow/component/server/server_test_machine.h"
#include "shadow/component/server/umbracast_class_table.h"
#include "shadow/component/server_lock.h"

namespace {
std::atomic<bool> g_failNothrowNew{false};

// Fails nothrow allocations for its lifetime.
class CNoMemory {
 public:
  CNoMemory() { g_failNothrowNew = true; }
  CNoMemory(const CNoMemory&) = delete;
  CNoMemory& operator=(const CNoMemory&) = delete;
  virtual ~CNoMemory() { g_failNothrowNew = false; }
};
}  // namespace

// Allocates through the ordinary operator new so that delete matches it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_failNothrowNew.load()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

class AllocationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, ServerLockCount());
    m_server.Attach(CServerTestMachine::Instance(), UmbracastClassTable());
  }
  void TearDown() override {
    m_server.Detach();
    EXPECT_EQ(0, ServerLockCount());
  }

  CServerTestMachine m_machine;
  CComServer m_server;
};

TEST_F(AllocationFailureTest, NoFactoryIsCachedWhenItCannotBeMade) {
  void* out = reinterpret_cast<void*>(0x1234);
  {
    CNoMemory noMemory;
    EXPECT_EQ(E_OUTOFMEMORY, m_server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, &out));
  }
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(S_OK, m_server.CanUnloadNow());
  // The next request makes the factory.
  ASSERT_EQ(S_OK, m_server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, &out));
  static_cast<IClassFactory*>(out)->Release();
}

TEST_F(AllocationFailureTest, ObjectThatCannotBeMadeLeavesTheLockCount) {
  void* out = nullptr;
  ASSERT_EQ(S_OK, m_server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, &out));
  auto* factory = static_cast<IClassFactory*>(out);
  const int locked = ServerLockCount();
  void* object = reinterpret_cast<void*>(0x1234);
  {
    CNoMemory noMemory;
    EXPECT_EQ(E_OUTOFMEMORY, factory->CreateInstance(nullptr, IID_IComUmbracast, &object));
  }
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(locked, ServerLockCount());
  factory->Release();
}

}  // namespace
