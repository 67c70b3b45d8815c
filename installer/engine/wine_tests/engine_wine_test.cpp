// The engine's operations on the real file system, registry, DLL loader and
// shell link object, run under Wine in a scratch folder of the temporary
// folder. What the simulated machine is trusted with on the host is checked
// here against the real thing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "installer/engine/action_list.h"
#include "installer/engine/copy_install_edition.h"
#include "installer/engine/copy_install_file.h"
#include "installer/engine/removal.h"
#include "installer/engine/shared_dll.h"
#include "installer/engine/shared_state.h"
#include "installer/engine/shortcuts.h"
#include "installer/engine/undo_actions.h"
#include "platform/file_system.h"
#include "platform/modules.h"
#include "platform/platform.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/win32/win32_platform.h"

namespace {

using namespace platform;

// 2001-02-03 04:05:06 and a day later, in 100 ns units since 1601.
constexpr FileTime kOld = 126257511060000000ULL;
constexpr FileTime kNew = kOld + 24ULL * 3600 * 10000000ULL;

class EngineOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[300];
    ASSERT_GT(m_system.GetTempDirectory(temp, sizeof temp), 0u);
    m_root = std::string(temp) + "PagemintEngineWine";
    Forget(m_root);
    ASSERT_TRUE(m_files.CreateDirectory(m_root.c_str()));
  }
  void TearDown() override {
    UndoActions(&m_list);
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) Forget(*it);
    Forget(m_root);
  }

  std::string At(const std::string& relative) const { return m_root + "\\" + relative; }

  // Removes a file or an empty folder, whatever its attributes.
  void Forget(const std::string& path) {
    DeleteFileForced(path.c_str());
    RemoveDirectoryForced(path.c_str());
  }

  void MakeFolder(const std::string& path) {
    ASSERT_TRUE(m_files.CreateDirectory(path.c_str())) << path;
    m_made.push_back(path);
  }

  void MakeFile(const std::string& path, const std::string& text, std::uint32_t attributes,
                FileTime time) {
    FileHandle* file = m_files.OpenForWriting(path.c_str());
    ASSERT_NE(nullptr, file) << path;
    m_files.Write(file, text.data(), text.size());
    m_files.Close(file);
    m_made.push_back(path);
    ASSERT_TRUE(m_files.SetLastWriteTime(path.c_str(), time));
    ASSERT_TRUE(m_files.SetAttributes(path.c_str(), attributes));
  }

  std::string Read(const std::string& path) {
    FileHandle* file = m_files.OpenForReading(path.c_str());
    if (!file) return "<no file>";
    std::string text;
    char chunk[256];
    for (std::size_t n; (n = m_files.Read(file, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    m_files.Close(file);
    return text;
  }

  FileEntry Entry(const std::string& path) {
    FileEntry entry;
    entry.attributes = 0xFFFFFFFFu;
    m_files.FindEntry(path.c_str(), &entry);
    return entry;
  }

  // The recorded paths, newest first.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> paths;
    for (ActionEntry* e = m_list; e->kind != ACTION_END; e = e->next) paths.push_back(e->path);
    return paths;
  }

  // The folder of this test program, where the probe DLLs lie.
  std::string ProgramFolder() {
    char path[300];
    m_modules.GetModulePath(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
  }

  // The real services, installed for the test's life.
  win32::CWin32Platform m_platform;
  FileSystem& m_files = *Current().files;
  Modules& m_modules = *Current().modules;
  System& m_system = *Current().system;
  Shell& m_shell = *Current().shell;
  std::string m_root;
  std::vector<std::string> m_made;
  ActionEntry m_end{ACTION_END, nullptr, nullptr};
  ActionList m_list = &m_end;
};

TEST_F(EngineOnWindows, CopiesCompareRealLastWriteTimesAndHandleRealAttributes) {
  MakeFolder(At("Source"));
  MakeFile(At("Source\\a.txt"), "source", FILE_ATTR_READONLY | FILE_ATTR_HIDDEN, kOld);

  // A fresh copy into a folder that is not there yet.
  const std::string target = m_root + "/Target/Pictures";
  ASSERT_EQ(COPY_NEW, CopyInstallFile("a.txt", At("Source").c_str(), target.c_str(), 0, &m_list));
  FileEntry fresh = Entry(At("Target\\Pictures\\a.txt"));
  EXPECT_EQ(0u, fresh.attributes & (FILE_ATTR_READONLY | FILE_ATTR_HIDDEN)) << "CdSetup clears them";
  EXPECT_EQ(kOld, fresh.lastWriteTime);
  EXPECT_EQ("source", Read(At("Target\\Pictures\\a.txt")));
  ASSERT_EQ(3u, Recorded().size()) << "the file and the two folders made for it";
  EXPECT_EQ(ACTION_FILE, m_list->kind);
  EXPECT_EQ(target + "\\a.txt", m_list->path);

  // NetSetup keeps what the copy gave it.
  MakeFolder(At("Net"));
  ASSERT_EQ(COPY_NEW, CopyInstallFileForEdition(SetupEdition::Net, "a.txt", At("Source").c_str(),
                                                At("Net").c_str(), 0, nullptr));
  m_made.push_back(At("Net\\a.txt"));
  EXPECT_NE(0u, Entry(At("Net\\a.txt")).attributes & FILE_ATTR_READONLY);

  struct Case {
    const char* what;
    FileTime existingTime;
    std::uint32_t existingAttributes;
    int result;
    const char* contents;
  } cases[] = {
      {"newer, read-only", kNew, FILE_ATTR_READONLY, COPY_KEPT, "existing"},
      {"older", kOld - 10000000ULL, 0, COPY_REPLACED, "source"},
      {"same time", kOld, FILE_ATTR_READONLY, COPY_REPLACED, "source"},
  };
  MakeFolder(At("Existing"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = At("Existing\\a.txt");
    Forget(path);
    MakeFile(path, "existing", c.existingAttributes, c.existingTime);
    EXPECT_EQ(c.result, CopyInstallFile("a.txt", At("Source").c_str(), At("Existing").c_str(), 0, nullptr));
    EXPECT_EQ(c.contents, Read(path));
    const FileEntry after = Entry(path);
    if (c.result == COPY_KEPT) {
      EXPECT_EQ(0u, after.attributes & FILE_ATTR_READONLY) << "kept, but no longer read-only";
      EXPECT_EQ(kNew, after.lastWriteTime);
    } else {
      EXPECT_EQ(kOld, after.lastWriteTime);
    }
  }

  MakeFolder(At("Existing\\b.txt"));
  MakeFile(At("Source\\b.txt"), "b", 0, kOld);
  EXPECT_EQ(COPY_FAILED, CopyInstallFile("b.txt", At("Source").c_str(), At("Existing").c_str(), 0, nullptr))
      << "a folder in the way";

  // The undo takes away the fresh copy and the two folders made for it.
  EXPECT_EQ(1, UndoActions(&m_list));
  EXPECT_FALSE(m_files.FindEntry(At("Target").c_str(), nullptr));
}

TEST_F(EngineOnWindows, RegistersRealDllsThroughTheirEntryPoints) {
  const std::string log = At("probe.log");
  m_made.push_back(log);
  ASSERT_EQ(0, _putenv_s("PAGEMINT_PROBE_LOG", log.c_str()));
  const std::string source = ProgramFolder();
  MakeFolder(At("System"));

  struct Case {
    const char* dll;
    int result;
    bool stays;
    const char* calls;
  } cases[] = {
      {"Probe_ok.dll", 1, true, "DllRegisterServer\n"},
      {"Probe_false.dll", -1, false, "DllRegisterServer\n"},
      {"Probe_none.dll", -1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dll);
    Forget(log);
    EXPECT_EQ(c.result, InstallSharedDll(c.dll, source.c_str(), At("System").c_str(), &m_list));
    EXPECT_EQ(c.stays, m_files.FindEntry(At("System\\" + std::string(c.dll)).c_str(), nullptr));
    EXPECT_EQ(c.calls, Read(log) == "<no file>" ? "" : Read(log));
  }
  ASSERT_EQ(ACTION_DLL, m_list->kind);
  EXPECT_EQ(At("System\\Probe_ok.dll"), m_list->path);

  // The undo unregisters and deletes it: it was freed after registering.
  Forget(log);
  EXPECT_EQ(1, UndoActions(&m_list));
  EXPECT_EQ("DllUnregisterServer\n", Read(log));
  EXPECT_FALSE(m_files.FindEntry(At("System\\Probe_ok.dll").c_str(), nullptr));
  EXPECT_EQ(0, RegisterDll(At("System\\Missing.dll").c_str()));
}

TEST_F(EngineOnWindows, WritesThreeShortcutsThatTheShellReadsBack) {
  SystemVersion version;
  ASSERT_TRUE(m_system.GetVersion(&version));
  IsWindowsNT = version.platformId == PLATFORM_NT ? 1 : 0;

  struct Link {
    const char* file;
    const char* name;
  } links[] = {
      {"Pagemint.exe", "Pagemint"}, {"UnInstall.exe", "Pagemint UnInstall"}, {"Readme.txt", "Readme File"}};
  for (const Link& l : links) {
    MakeFile(At(l.file), "program", 0, kOld);
    SCOPED_TRACE(l.name);
    EXPECT_EQ(1, CreateShortcut(m_root.c_str(), l.file, "\\Nimbra Pagemint Test", l.name, &m_list));
  }

  // Newest first: the three links, then the group folder.
  const std::vector<std::string> recorded = Recorded();
  ASSERT_EQ(4u, recorded.size());

  ASSERT_TRUE(SUCCEEDED(m_shell.InitializeCom()));
  for (int i = 0; i < 3; ++i) {
    const Link& l = links[2 - i];
    SCOPED_TRACE(l.name);
    const std::string& linkPath = recorded[i];
    EXPECT_EQ(std::string("\\") + l.name + ".lnk", linkPath.substr(linkPath.rfind('\\')));
    ShellLink link = nullptr;
    PersistFile persist = nullptr;
    ASSERT_TRUE(SUCCEEDED(m_shell.CreateLink(&link)));
    ASSERT_TRUE(SUCCEEDED(m_shell.QueryPersistFile(link, &persist)));
    std::uint16_t wide[300];
    ASSERT_GT(m_shell.ToWide(linkPath.c_str(), wide, 300), 0);
    EXPECT_TRUE(SUCCEEDED(m_shell.LoadPersistFile(persist, wide)));
    char target[300] = "";
    EXPECT_TRUE(SUCCEEDED(m_shell.GetLinkPath(link, target, sizeof target)));
    EXPECT_STRCASEEQ(At(l.file).c_str(), target);
    m_shell.ReleasePersistFile(persist);
    m_shell.ReleaseLink(link);
  }
  m_shell.UninitializeCom();
  EXPECT_EQ(1, UndoActions(&m_list));
  EXPECT_FALSE(m_files.FindEntry(recorded[3].c_str(), nullptr)) << "the group folder went last";
}

}  // namespace
