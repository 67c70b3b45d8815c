// Many threads asking for the factory, creating and releasing objects and
// locking the server at once, from a cold start: one factory is made, every
// thread gets it, and the lock count returns to 0. Meant to be run under
// ThreadSanitizer too (PAGEMINT_TSAN).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shadow/component/component_guids.h"
#include "shadow/component/icomumbracast.h"
#include "shadow/component/server/class_factory.h"
#include "shadow/component/server/com_server.h"
#include "shadow/component/server/server_test_machine.h"
#include "shadow/component/server/umbracast_instance.h"
#include "shadow/component/server/umbracast_registration.h"
#include "shadow/component/server_lock.h"

namespace {

std::atomic<int> g_factoriesMade{0};

HRESULT CountingCreateFactory(CreateInstanceFunction createInstance, IUnknown** cache) {
  ++g_factoriesMade;
  return CreateClassFactory(createInstance, cache);
}

// The library's own entry, with the factory creation counted.
CClassEntry g_countingTable[] = {
    {&CLSID_CComUmbracast, &RegisterUmbracastClass, &CountingCreateFactory, &CreateUmbracastInstance, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

TEST(ServerConcurrency, ThreadsShareOneFactoryAndLeaveTheLibraryUnlocked) {
  constexpr int kThreads = 16;
  constexpr int kRounds = 300;
  CServerTestMachine machine;
  CComServer server;
  ASSERT_EQ(0, ServerLockCount());
  g_factoriesMade = 0;
  server.Attach(CServerTestMachine::Instance(), g_countingTable);

  std::atomic<bool> go{false};
  std::atomic<int> failures{0};
  std::vector<void*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        void* out = nullptr;
        if (server.GetClassObject(CLSID_CComUmbracast, IID_IClassFactory, &out) != S_OK) {
          ++failures;
          continue;
        }
        auto* factory = static_cast<IClassFactory*>(out);
        if (seen[t] == nullptr) seen[t] = factory;
        if (seen[t] != factory) ++failures;
        factory->LockServer(1);
        void* made = nullptr;
        if (factory->CreateInstance(nullptr, IID_IComUmbracast, &made) != S_OK) ++failures;
        factory->AddRef();
        factory->LockServer(0);
        factory->Release();
        if (auto* object = static_cast<IComUmbracast*>(made)) {
          object->AddRef();
          object->Release();
          object->Release();
        }
        factory->Release();
      }
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(0, failures.load());
  EXPECT_EQ(1, g_factoriesMade.load());
  for (void* factory : seen) EXPECT_EQ(seen[0], factory);
  EXPECT_EQ(0, ServerLockCount());
  EXPECT_EQ(S_OK, server.CanUnloadNow());
  server.Detach();
}

}  // namespace
