// The module contract, run against this build's backend. Under Wine the
// machine is the prefix's own (its system libraries and the test program);
// on the host the fixture arranges the same facts in the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/modules.h"

#ifdef _WIN32
#include "platform/win32/modules_win32.h"
using ModulesBackend = platform::win32::CWin32Modules;
#else
#include "platform/sim/sim_modules.h"
using ModulesBackend = platform::sim::CSimModules;
#endif

namespace {

using namespace platform;

// ole32 registers its own classes; kernel32 is not self-registering.
constexpr const char* kSelfRegistering = "ole32.dll";
constexpr const char* kPlain = "kernel32.dll";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == Lower(tail);
}

#ifndef _WIN32
HRESULT STDAPICALLTYPE RegisterNothing() { return S_OK; }
#endif

class ModulesContract : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    m_modules.SetModulePath(nullptr, "C:\\Build\\platform_contract_tests.exe");
    m_modules.AddLibrary(kSelfRegistering);
    m_modules.AddExport(kSelfRegistering, "DllRegisterServer", &RegisterNothing);
    m_modules.AddLibrary(kPlain);
    m_modules.SetSearchResult("kernel32.dll", "C:\\windows\\system32\\kernel32.dll");
    m_modules.SetFileVersion("C:\\windows\\system32\\kernel32.dll", FileVersion{5, 1});
#endif
  }

  ModulesBackend m_modules;
};

TEST_F(ModulesContract, ProgramPathIsFullAndCutToTheBuffer) {
  char path[260];
  const std::uint32_t length = m_modules.GetModulePath(nullptr, path, sizeof path);
  ASSERT_GT(length, 3u);
  EXPECT_EQ(std::strlen(path), length);
  EXPECT_EQ(':', path[1]) << path;
  EXPECT_TRUE(EndsWith(path, "platform_contract_tests.exe")) << path;

  char cut[6];
  std::memset(cut, 'x', sizeof cut);
  EXPECT_EQ(5u, m_modules.GetModulePath(nullptr, cut, sizeof cut));
  EXPECT_EQ(std::string(path, 5), cut);
}

TEST_F(ModulesContract, LibrariesResolveTheirRegistrationEntries) {
  CLoadedLibrary selfRegistering(m_modules);
  ASSERT_TRUE(selfRegistering.Load(kSelfRegistering));
  EXPECT_NE(nullptr, m_modules.FindRegistrationEntry(selfRegistering.Get(), "DllRegisterServer"));
  EXPECT_EQ(nullptr, m_modules.FindRegistrationEntry(selfRegistering.Get(), "DllRegisterServerX"));

  CLoadedLibrary plain(m_modules);
  ASSERT_TRUE(plain.Load(kPlain));
  EXPECT_EQ(nullptr, m_modules.FindRegistrationEntry(plain.Get(), "DllRegisterServer"));

  CLoadedLibrary missing(m_modules);
  EXPECT_FALSE(missing.Load("C:\\no\\such\\library.dll"));
}

TEST_F(ModulesContract, SearchFindsLibrariesAndReportsTheSizeNeeded) {
  char path[260];
  const std::uint32_t length = m_modules.SearchLibrary("kernel32", ".dll", path, sizeof path);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, sizeof path);
  EXPECT_TRUE(EndsWith(path, "\\kernel32.dll")) << path;

  char small[4];
  EXPECT_GE(m_modules.SearchLibrary("kernel32", ".dll", small, sizeof small), sizeof small);
  EXPECT_EQ(0u, m_modules.SearchLibrary("NoSuchLibrary", ".DLL", path, sizeof path));

  FileVersion version;
  EXPECT_TRUE(m_modules.GetFileVersion(path, &version));
  EXPECT_GT(version.major, 0);
  EXPECT_FALSE(m_modules.GetFileVersion("C:\\no\\such\\library.dll", &version));
}

TEST_F(ModulesContract, MissingStringReadsAsEmptyText) {
  char text[16];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(0, m_modules.LoadString(nullptr, 0, text, sizeof text));
  EXPECT_STREQ("", text);
}

TEST_F(ModulesContract, ClassIdTextIsBracedUpperCaseHex) {
  const GUID id = {0x326F6DB1, 0x7B82, 0x11D1, {0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D}};
  char text[CLASS_ID_TEXT_SIZE];
  ASSERT_TRUE(m_modules.FormatClassId(id, text, sizeof text));
  EXPECT_STREQ("{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}", text);
  char small[CLASS_ID_TEXT_SIZE - 1];
  EXPECT_FALSE(m_modules.FormatClassId(id, small, sizeof small));
}

}  // namespace
