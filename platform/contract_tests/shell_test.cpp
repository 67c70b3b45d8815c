// The shell-link part of the shell contract on this build's backend: a link
// saved to a file reads back with its target, an existing link file is
// overwritten, and COM's initialisation answers as CoInitialize does.
#include <gtest/gtest.h>

#include <string>

#include "platform/shell.h"
#include "platform/system.h"

#ifdef _WIN32
#include "platform/win32/file_system_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/system_win32.h"
#else
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_shell.h"
#endif

namespace {

using namespace platform;

class ShellContract : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    char temp[300];
    win32::CWin32System system;
    ASSERT_GT(system.GetTempDirectory(temp, sizeof temp), 0u);
    m_root = std::string(temp) + "PagemintShellContract";
#else
    m_root = "C:\\Scratch";
#endif
    CleanUp();
    ASSERT_TRUE(m_files.CreateDirectory(m_root.c_str()));
    ASSERT_TRUE(SUCCEEDED(m_shell.InitializeCom()));
  }
  void TearDown() override {
    m_shell.UninitializeCom();
    CleanUp();
  }
  void CleanUp() {
    m_files.DeleteFile((m_root + "\\Target File.lnk").c_str());
    m_files.RemoveDirectory(m_root.c_str());
  }

  // Saves a link to target as the file path; the last result.
  HRESULT Save(const std::string& target, const std::string& path) {
    ShellLink link = nullptr;
    PersistFile persist = nullptr;
    HRESULT result = m_shell.CreateLink(&link);
    if (FAILED(result)) return result;
    m_shell.SetLinkPath(link, target.c_str());
    result = m_shell.QueryPersistFile(link, &persist);
    if (SUCCEEDED(result)) {
      std::uint16_t wide[300];
      result = m_shell.ToWide(path.c_str(), wide, 300) ? m_shell.SavePersistFile(persist, wide) : E_FAIL;
      m_shell.ReleasePersistFile(persist);
    }
    m_shell.ReleaseLink(link);
    return result;
  }

  std::string Load(const std::string& path) {
    ShellLink link = nullptr;
    PersistFile persist = nullptr;
    std::string target = "<not loaded>";
    if (FAILED(m_shell.CreateLink(&link))) return "<no link object>";
    if (SUCCEEDED(m_shell.QueryPersistFile(link, &persist))) {
      std::uint16_t wide[300];
      char buffer[300];
      if (m_shell.ToWide(path.c_str(), wide, 300) && SUCCEEDED(m_shell.LoadPersistFile(persist, wide)) &&
          SUCCEEDED(m_shell.GetLinkPath(link, buffer, sizeof buffer)))
        target = buffer;
      m_shell.ReleasePersistFile(persist);
    }
    m_shell.ReleaseLink(link);
    return target;
  }

#ifdef _WIN32
  win32::CWin32FileSystem m_files;
  win32::CWin32Shell m_shell;
#else
  sim::CSimFileSystem m_files;
  sim::CSimShell m_shell{m_files};
#endif
  std::string m_root;
};

TEST_F(ShellContract, ASavedLinkReadsBackWithItsTargetAndIsOverwritten) {
  const std::string link = m_root + "\\Target File.lnk";
  ASSERT_TRUE(SUCCEEDED(Save("C:\\Program Files\\First.exe", link)));
  EXPECT_STRCASEEQ("C:\\Program Files\\First.exe", Load(link).c_str());
  ASSERT_TRUE(SUCCEEDED(Save("C:\\Program Files\\Second.exe", link)));
  EXPECT_STRCASEEQ("C:\\Program Files\\Second.exe", Load(link).c_str());
  EXPECT_TRUE(FAILED(Save("C:\\x.exe", m_root + "\\Missing Folder\\x.lnk")));
}

TEST_F(ShellContract, ComAnswersAsCoInitializeDoes) {
  // The fixture initialised this thread already.
  EXPECT_EQ(S_FALSE, m_shell.InitializeCom());
  m_shell.UninitializeCom();
}

TEST_F(ShellContract, TextThatDoesNotFitIsNotConverted) {
  std::uint16_t wide[4];
  EXPECT_EQ(4, m_shell.ToWide("abc", wide, 4));
  EXPECT_EQ('c', wide[2]);
  EXPECT_EQ(0, wide[3]);
  EXPECT_EQ(0, m_shell.ToWide("abcd", wide, 4));
}

}  // namespace
