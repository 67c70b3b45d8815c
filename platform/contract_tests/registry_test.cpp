// The registry contract, run against this build's backend: the simulated
// registry on the host, the real one under Wine. Each test works below a
// scratch key of HKEY_CURRENT_USER\Software that it removes again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry.h"

#ifdef _WIN32
#include "platform/win32/registry_win32.h"
using RegistryBackend = platform::win32::CWin32Registry;
#else
#include "platform/sim/sim_registry.h"
using RegistryBackend = platform::sim::CSimRegistry;
#endif

namespace {

using namespace platform;

constexpr const char* kScratch = "Software\\PagemintRegistryContract";

// Deletes key\subkey and everything below it through the contract itself.
void DeleteTree(Registry& registry, RegKey parent, const char* subkey) {
  CRegistryKey key(registry);
  if (key.Open(parent, subkey, RegAccess::All) != 0) return;
  char name[REG_MAX_KEY_NAME + 1];
  std::uint32_t size = sizeof name;
  while (registry.EnumKey(key.Get(), 0, name, &size) == 0) {
    DeleteTree(registry, key.Get(), name);
    size = sizeof name;
  }
  key.Close();
  registry.DeleteKey(parent, subkey);
}

class RegistryContract : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteTree(m_registry, REG_ROOT_CURRENT_USER, kScratch);
    ASSERT_EQ(0, m_scratch.Create(REG_ROOT_CURRENT_USER, kScratch));
  }
  void TearDown() override {
    m_scratch.Close();
    DeleteTree(m_registry, REG_ROOT_CURRENT_USER, kScratch);
  }

  bool Exists(const char* subkey) {
    CRegistryKey key(m_registry);
    return key.Open(m_scratch.Get(), subkey, RegAccess::Read) == 0;
  }

  // A string value's bytes, terminator included as stored.
  std::string ReadBytes(RegKey key, const char* name, std::uint32_t* type) {
    char data[256];
    std::uint32_t size = sizeof data;
    if (m_registry.QueryValue(key, name, type, data, &size) != 0) return "<missing>";
    return std::string(data, size);
  }

  RegistryBackend m_registry;
  CRegistryKey m_scratch{m_registry};
};

TEST_F(RegistryContract, CreateMakesEveryLevelAndOpensWhatExists) {
  CRegistryKey deep(m_registry);
  ASSERT_EQ(0, deep.Create(m_scratch.Get(), "One\\Two\\Three"));
  EXPECT_TRUE(Exists("One"));
  EXPECT_TRUE(Exists("one\\TWO"));
  EXPECT_TRUE(Exists("ONE\\two\\three"));

  // Creating an existing key opens it: its values stay.
  ASSERT_EQ(0, m_registry.SetValue(deep.Get(), "Kept", REG_TYPE_SZ, "yes", 4));
  CRegistryKey again(m_registry);
  ASSERT_EQ(0, again.Create(m_scratch.Get(), "one\\two\\three"));
  std::uint32_t type = 0;
  EXPECT_EQ(std::string("yes", 4), ReadBytes(again.Get(), "Kept", &type));
}

TEST_F(RegistryContract, OpeningAMissingKeyFailsAndGivesNoKey) {
  RegKey key = 12345;
  EXPECT_EQ(REG_ERROR_FILE_NOT_FOUND, m_registry.OpenKey(m_scratch.Get(), "Missing", RegAccess::Read, &key));
  EXPECT_EQ(0u, key);
  EXPECT_EQ(REG_ERROR_FILE_NOT_FOUND,
            m_registry.OpenKey(m_scratch.Get(), "Missing\\Below", RegAccess::All, &key));
  EXPECT_EQ(0u, key);
}

TEST_F(RegistryContract, StringValuesKeepTheirBytesAndTerminator) {
  struct Case {
    const char* setName;
    const char* readName;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "", "default by null"},
      {"", nullptr, "default by empty name"},
      {"ThreadingModel", "threadingmodel", "both"},
      {"Empty", "EMPTY", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto size = static_cast<std::uint32_t>(std::strlen(c.text) + 1);
    ASSERT_EQ(0, m_registry.SetValue(m_scratch.Get(), c.setName, REG_TYPE_SZ, c.text, size));
    std::uint32_t type = 0;
    EXPECT_EQ(std::string(c.text, size), ReadBytes(m_scratch.Get(), c.readName, &type));
    EXPECT_EQ(REG_TYPE_SZ, type);
  }
}

TEST_F(RegistryContract, QueryReportsTheSizeItNeeds) {
  const char text[] = "C:\\Program Files\\Nimbra\\Pagemint";
  ASSERT_EQ(0, m_registry.SetValue(m_scratch.Get(), "InstallDir", REG_TYPE_SZ, text, sizeof text));

  std::uint32_t size = 0;
  EXPECT_EQ(0, m_registry.QueryValue(m_scratch.Get(), "InstallDir", nullptr, nullptr, &size));
  EXPECT_EQ(sizeof text, size);

  char small[8];
  size = sizeof small;
  EXPECT_EQ(REG_ERROR_MORE_DATA, m_registry.QueryValue(m_scratch.Get(), "InstallDir", nullptr, small, &size));
  EXPECT_EQ(sizeof text, size);

  char data[4];
  size = sizeof data;
  EXPECT_EQ(REG_ERROR_FILE_NOT_FOUND, m_registry.QueryValue(m_scratch.Get(), "Absent", nullptr, data, &size));
}

TEST_F(RegistryContract, EnumerationListsSubkeysInNameOrder) {
  for (const char* name : {"gamma", "Alpha", "beta"}) {
    CRegistryKey key(m_registry);
    ASSERT_EQ(0, key.Create(m_scratch.Get(), name));
  }
  std::vector<std::string> names;
  char name[REG_MAX_KEY_NAME + 1];
  std::uint32_t index = 0;
  for (;; ++index) {
    std::uint32_t size = sizeof name;
    const long result = m_registry.EnumKey(m_scratch.Get(), index, name, &size);
    if (result != 0) {
      EXPECT_EQ(REG_ERROR_NO_MORE_ITEMS, result);
      break;
    }
    EXPECT_EQ(std::strlen(name), size);
    names.push_back(name);
  }
  EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "gamma"}), names);

  char tiny[4];
  std::uint32_t size = sizeof tiny;
  EXPECT_EQ(REG_ERROR_MORE_DATA, m_registry.EnumKey(m_scratch.Get(), 0, tiny, &size));
}

TEST_F(RegistryContract, DeleteRemovesOnlyKeysWithoutSubkeys) {
  CRegistryKey leaf(m_registry);
  ASSERT_EQ(0, leaf.Create(m_scratch.Get(), "Parent\\Leaf"));
  leaf.Close();

  EXPECT_EQ(REG_ERROR_ACCESS_DENIED, m_registry.DeleteKey(m_scratch.Get(), "Parent"));
  EXPECT_TRUE(Exists("Parent\\Leaf"));

  EXPECT_EQ(0, m_registry.DeleteKey(m_scratch.Get(), "parent\\LEAF"));
  EXPECT_FALSE(Exists("Parent\\Leaf"));
  EXPECT_EQ(0, m_registry.DeleteKey(m_scratch.Get(), "Parent"));
  EXPECT_FALSE(Exists("Parent"));
  EXPECT_EQ(REG_ERROR_FILE_NOT_FOUND, m_registry.DeleteKey(m_scratch.Get(), "Parent"));
}

#ifndef _WIN32
// What only the simulation has: injected faults, the whole-registry
// snapshot and the count of open handles that tests compare against.

TEST_F(RegistryContract, SimulatedFaultStopsCreationAtAndBelowTheKey) {
  m_registry.FailKeyCreation(REG_ROOT_CURRENT_USER, std::string(kScratch) + "\\Locked", 1314);
  RegKey key = 1;
  EXPECT_EQ(1314, m_registry.CreateKey(m_scratch.Get(), "locked", &key));
  EXPECT_EQ(0u, key);
  EXPECT_EQ(1314, m_registry.CreateKey(REG_ROOT_CURRENT_USER, "Software\\PagemintRegistryContract\\Locked\\Below", &key));
  EXPECT_FALSE(Exists("Locked"));
  CRegistryKey sibling(m_registry);
  EXPECT_EQ(0, sibling.Create(m_scratch.Get(), "LockedNot"));

  m_registry.FailKeyOpening(REG_ROOT_CURRENT_USER, std::string(kScratch) + "\\LockedNot", 5);
  EXPECT_EQ(5, m_registry.OpenKey(m_scratch.Get(), "LockedNot", RegAccess::Read, &key));
  m_registry.ClearFaults();
  EXPECT_TRUE(Exists("LockedNot"));
}

TEST_F(RegistryContract, SimulatedSnapshotShowsEveryKeyAndValue) {
  CRegistryKey key(m_registry);
  ASSERT_EQ(0, key.Create(m_scratch.Get(), "Sub"));
  ASSERT_EQ(0, m_registry.SetValue(key.Get(), nullptr, REG_TYPE_SZ, "a\"b", 4));
  const unsigned char word[] = {1, 0, 0, 0};
  ASSERT_EQ(0, m_registry.SetValue(key.Get(), "Count", REG_TYPE_DWORD, word, 4));
  EXPECT_EQ((std::vector<std::string>{
                "HKEY_CURRENT_USER\\Software",
                "HKEY_CURRENT_USER\\Software\\PagemintRegistryContract",
                "HKEY_CURRENT_USER\\Software\\PagemintRegistryContract\\Sub",
                "HKEY_CURRENT_USER\\Software\\PagemintRegistryContract\\Sub [@] REG_SZ \"a\\\"b\\0\"",
                "HKEY_CURRENT_USER\\Software\\PagemintRegistryContract\\Sub [Count] REG_DWORD 01 00 00 00",
            }),
            m_registry.Snapshot());
  // The scratch key and this one.
  EXPECT_EQ(2u, m_registry.OpenHandleCount());
  key.Close();
  EXPECT_EQ(1u, m_registry.OpenHandleCount());
}
#endif

}  // namespace
