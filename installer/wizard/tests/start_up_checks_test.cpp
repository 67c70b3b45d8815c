// The start-up checks: the program's folder, the system refusals with their
// exact texts, and the stored target folder.
#include <cstring>
#include <optional>
#include <string>

#include "installer/engine/shared_state.h"
#include "installer/wizard/check_system.h"
#include "installer/wizard/program_folder.h"
#include "installer/wizard/stored_target_root.h"
#include "installer/wizard/tests/wizard_fixture.h"

namespace {

using platform::FileVersion;
using platform::MessageBoxButtons;

const char kWin3Text[] =
    "Nimbra Pagemint will not run on a machine using windows 3.x. Install terminating.";
const char kVersionText[] =
    "Nimbra Pagemint will only run on a machine with Windows95, Windows98 or\nWindows NT version "
    "4 and above. Install terminating.";
const char kOlderCdText[] =
    "The installer has detected that this computer has an older version of the file "
    "OLEAUT32.DLL. Nimbra Pagemint requires a newer version of this file to be able to run. "
    "Please go to the Pagemint directory on the CD, run AXDIST.EXE and then reboot your "
    "computer. This will put the newer version of the OLEAUT32.DLL on your computer";
const std::string kOlderNetText =
    std::string("The installer has detected that this computer has an older version of the file "
                "OLEAUT32.DLL. Nimbra Pagemint requires a newer version of this file to be able "
                "to run. Please go to our download page at '") +
    OLEAUT_UPDATE_PAGE +
    "' and download AXDIST.EXE. This program will install a number of files which will remedy "
    "the problem.";
const std::string kMissingMsvcrtText =
    std::string("The installer has detected that this computer does not have MSVCRT40.DLL on "
                "your system. Nimbra Pagemint requires this file to be able to run. Please go to "
                "our download page at '") +
    MSVCRT_DOWNLOAD_PAGE + "' and retrieve this file";

const char kOleAutPath[] = "C:\\WINDOWS\\SYSTEM\\oleaut32.dll";

// ---- CheckSystem ----

enum class Msvcrt { BesideInstaller, InSystemFolder, FoundPathTooLong, Nowhere };

struct CheckCase {
  const char* name;
  std::uint32_t platformId;
  std::uint32_t major;
  std::optional<FileVersion> oleAut;  // none: no file or no version resource
  Msvcrt msvcrt;
  bool passes;
  std::string text;  // the refusal, "" when it passes
  const char* title;
};

std::vector<CheckCase> CheckCases() {
  const std::string older = EDITION_IS_NET ? kOlderNetText : kOlderCdText;
  const FileVersion v2_20{2, 20};
  std::vector<CheckCase> cases = {
      {"win32s_on_windows_3", 0, 3, v2_20, Msvcrt::InSystemFolder, false, kWin3Text, "Error"},
      {"win32s_even_with_major_4", 0, 4, v2_20, Msvcrt::InSystemFolder, false, kWin3Text,
       "Error"},
      {"nt_3_51", 2, 3, v2_20, Msvcrt::InSystemFolder, false, kVersionText, "Error"},
      {"windows_95_major_3", 1, 3, v2_20, Msvcrt::InSystemFolder, false, kVersionText, "Error"},
      {"windows_98", 1, 4, v2_20, Msvcrt::InSystemFolder, true, "", ""},
      {"nt_4", 2, 4, v2_20, Msvcrt::InSystemFolder, true, "", ""},
      {"oleaut_2_10", 1, 4, FileVersion{2, 10}, Msvcrt::InSystemFolder, false, older,
       "Older File Detected"},
      {"oleaut_1_99", 1, 4, FileVersion{1, 99}, Msvcrt::InSystemFolder, false, older,
       "Older File Detected"},
      {"oleaut_2_30", 1, 4, FileVersion{2, 30}, Msvcrt::InSystemFolder, true, "", ""},
      {"oleaut_3_0", 2, 5, FileVersion{3, 0}, Msvcrt::InSystemFolder, true, "", ""},
      {"oleaut_missing_or_without_version", 1, 4, std::nullopt, Msvcrt::InSystemFolder, true, "", ""},
      {"msvcrt_beside_installer", 1, 4, v2_20, Msvcrt::BesideInstaller, true, "", ""},
      {"msvcrt_path_longer_than_room", 1, 4, v2_20, Msvcrt::FoundPathTooLong, true, "", ""},
  };
  // The CD edition never looks for MSVCRT40.DLL.
  if (EDITION_IS_NET)
    cases.push_back({"msvcrt_nowhere", 1, 4, v2_20, Msvcrt::Nowhere, false, kMissingMsvcrtText,
                     "Warning"});
  else
    cases.push_back({"msvcrt_nowhere", 1, 4, v2_20, Msvcrt::Nowhere, true, "", ""});
  // The library check comes after the OLEAUT32 check: an old OLEAUT32 is what is reported.
  cases.push_back({"old_oleaut_and_no_msvcrt", 1, 4, FileVersion{2, 10}, Msvcrt::Nowhere, false,
                   older, "Older File Detected"});
  return cases;
}

class CheckSystemTest : public WizardTest {};

TEST_F(CheckSystemTest, DecidesAndReportsEveryCase) {
  for (const CheckCase& c : CheckCases()) {
    SCOPED_TRACE(c.name);
    platform::sim::CSimMachine fresh;  // a machine of its own per row
    platform::sim::CSimUi rowUi;
    fresh.SetUi(&rowUi);
    platform::SystemVersion version;
    version.platformId = c.platformId;
    version.major = c.major;
    fresh.system.SetVersion(version);
    if (c.oleAut) fresh.modules.SetFileVersion(kOleAutPath, *c.oleAut);
    switch (c.msvcrt) {
      case Msvcrt::BesideInstaller:
        fresh.modules.SetSearchResult("MSVCRT40.DLL", "D:\\SETUP\\MSVCRT40.DLL");
        break;
      case Msvcrt::InSystemFolder:
        fresh.modules.SetSearchResult("MSVCRT40.DLL", "C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL");
        break;
      case Msvcrt::FoundPathTooLong:
        fresh.modules.SetSearchResult("MSVCRT40.DLL", "D:\\" + std::string(120, 'x') +
                                                          "\\MSVCRT40.DLL");
        break;
      case Msvcrt::Nowhere:
        break;
    }
    if (!c.passes) rowUi.Answer(platform::MessageBoxAnswer::Ok);

    EXPECT_EQ(CheckSystem(), c.passes ? 1 : 0);

    auto boxes = rowUi.MessageBoxes();
    if (c.passes) {
      EXPECT_TRUE(boxes.empty());
    } else if (boxes.size() == 1) {
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].title, c.title);
      EXPECT_EQ(boxes[0].buttons, MessageBoxButtons::Ok);
      EXPECT_EQ(boxes[0].ownerTemplate, 0);
    } else {
      ADD_FAILURE() << boxes.size() << " message boxes";
    }
    EXPECT_TRUE(rowUi.Errors().empty());
  }
}

TEST_F(CheckSystemTest, SetsIsWindowsNtFromThePlatform) {
  machine.modules.SetSearchResult("MSVCRT40.DLL", "C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL");
  IsWindowsNT = 1;
  platform::SystemVersion windows98;
  windows98.major = 4;
  windows98.platformId = 1;
  machine.system.SetVersion(windows98);
  ASSERT_EQ(CheckSystem(), 1);
  EXPECT_EQ(IsWindowsNT, 0);
  machine.MakeWindowsNT();
  ASSERT_EQ(CheckSystem(), 1);
  EXPECT_EQ(IsWindowsNT, 1);
}

// With no system folder that fits 100 characters the bare name is asked
// about, as the system's own search finds it.
TEST_F(CheckSystemTest, FallsBackToTheBareLibraryNameWhenTheSystemFolderDoesNotFit) {
  machine.modules.SetSearchResult("MSVCRT40.DLL", "C:\\WINDOWS\\SYSTEM\\MSVCRT40.DLL");
  machine.system.SetSystemDirectory("C:\\" + std::string(100, 's'));
  machine.modules.SetFileVersion("oleaut32.dll", FileVersion{2, 10});
  ui.Answer(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(CheckSystem(), 0);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(ui.MessageBoxes()[0].title, "Older File Detected");
}

// ---- GetProgramFolder ----

TEST_F(WizardTest, GetProgramFolderCutsTheFileName) {
  struct Case {
    std::string modulePath;
    int result;
    std::string folder;
  } cases[] = {
      {"D:\\SETUP\\CdSetup.exe", 1, "D:\\SETUP"},
      {"C:\\CdSetup.exe", 1, "C:"},
      {"D:/CD/Disk 1/NetSetup.exe", 1, "D:/CD/Disk 1"},
      {"D:\\CD/Mixed\\NetSetup.exe", 1, "D:\\CD/Mixed"},
      {"CdSetup.exe", 1, "CdSetup.exe"},
      // The scan stops at the second character, so a leading separator stays.
      {"\\CdSetup.exe", 1, "\\CdSetup.exe"},
      {"", 0, ""},
      // 297 characters fit the 299-byte buffer with room to spare.
      {"D:\\" + std::string(288, 'p') + "\\a.exe", 1, "D:\\" + std::string(288, 'p')},
      // 298 characters fill it: the path may have been cut, so it is refused.
      {"D:\\" + std::string(289, 'p') + "\\a.exe", 0, ""},
      {"D:\\" + std::string(400, 'p') + "\\a.exe", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modulePath.substr(0, 40));
    machine.modules.SetModulePath(nullptr, c.modulePath);
    char buffer[PATH_BUFFER_SIZE];
    std::memset(buffer, 'z', sizeof buffer);
    ASSERT_EQ(GetProgramFolder(buffer, PATH_BUFFER_SIZE - 1), c.result);
    if (c.result) {
      EXPECT_EQ(std::string(buffer), c.folder);
    }
    EXPECT_EQ(buffer[PATH_BUFFER_SIZE - 1], 'z');  // nothing written past the capacity
  }
}

// ---- LoadStoredTargetRoot and StoreTargetRoot ----

const char kStartupKey[] = "Software\\Nimbra\\Pagemint\\Startup";

class StoredTargetRootTest : public WizardTest {
 protected:
  void StoreRaw(std::uint32_t type, const void* data, std::uint32_t size) {
    platform::RegKey key = 0;
    ASSERT_EQ(machine.registry.CreateKey(platform::REG_ROOT_CURRENT_USER, kStartupKey, &key), 0);
    ASSERT_EQ(machine.registry.SetValue(key, "InstallDir", type, data, size), 0);
    machine.registry.CloseKey(key);
  }
  void StoreText(const std::string& text) {
    StoreRaw(platform::REG_TYPE_SZ, text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
  }
  // Runs LoadStoredTargetRoot on a target that holds "unchanged".
  int Load(std::string* target) {
    char buffer[PATH_BUFFER_SIZE] = "unchanged";
    int result = LoadStoredTargetRoot(buffer);
    *target = buffer;
    return result;
  }
};

TEST_F(StoredTargetRootTest, TakesOnlyAPlainExistingFolder) {
  machine.files.MakeFolders("E:\\");
  const std::string longFolder = "C:\\" + std::string(140, 'L');
  machine.files.MakeFolders("C:\\Apps\\Pagemint");
  machine.files.MakeFolders(longFolder);
  machine.files.PutFile("C:\\Apps\\file.txt", "x");
  struct Case {
    const char* name;
    std::string stored;
    std::uint32_t attributes;  // set on C:\Apps\Pagemint; 0 leaves it plain
    bool taken;
  } cases[] = {
      {"plain_folder", "C:\\Apps\\Pagemint", 0, true},
      {"longer_than_99_taken_whole", longFolder, 0, true},
      {"missing_folder", "C:\\Apps\\Gone", 0, false},
      {"a_file", "C:\\Apps\\file.txt", 0, false},
      {"read_only_folder", "C:\\Apps\\Pagemint", platform::FILE_ATTR_READONLY, false},
      {"hidden_folder", "C:\\Apps\\Pagemint", platform::FILE_ATTR_HIDDEN, false},
      {"system_folder", "C:\\Apps\\Pagemint", platform::FILE_ATTR_SYSTEM, false},
      {"archive_folder", "C:\\Apps\\Pagemint", platform::FILE_ATTR_ARCHIVE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.files.SetAttributes("C:\\Apps\\Pagemint", c.attributes);
    StoreText(c.stored);
    std::string target;
    EXPECT_EQ(Load(&target), c.taken ? 1 : 0);
    EXPECT_EQ(target, c.taken ? c.stored : "unchanged");
  }
}

TEST_F(StoredTargetRootTest, IgnoresAMissingKeyValueOrType) {
  std::string target;
  EXPECT_EQ(Load(&target), 0);  // no key
  EXPECT_EQ(target, "unchanged");

  machine.files.MakeFolders("C:\\Apps");
  platform::RegKey key = 0;
  ASSERT_EQ(machine.registry.CreateKey(platform::REG_ROOT_CURRENT_USER, kStartupKey, &key), 0);
  machine.registry.CloseKey(key);
  EXPECT_EQ(Load(&target), 0);  // key without the value

  StoreRaw(platform::REG_TYPE_BINARY, "C:\\Apps", 8);
  EXPECT_EQ(Load(&target), 0);  // the right bytes as another type
  EXPECT_EQ(target, "unchanged");

  const std::string tooLong(400, 'a');
  StoreRaw(platform::REG_TYPE_SZ, tooLong.c_str(), 401);
  EXPECT_EQ(Load(&target), 0);  // more than the 300-byte field
  EXPECT_EQ(machine.registry.OpenHandleCount(), 0u);
}

// Registry text need not be terminated. 300 bytes without a zero do not fit
// a path buffer with its terminator; fewer are terminated after their end.
TEST_F(StoredTargetRootTest, NeverReadsPastUnterminatedData) {
  const std::string folder300 = "C:\\" + std::string(297, 'F');
  const std::string folder250 = "C:\\" + std::string(247, 'G');
  machine.files.MakeFolders(folder250);
  StoreRaw(platform::REG_TYPE_SZ, folder300.data(), 300);
  std::string target;
  EXPECT_EQ(Load(&target), 0);
  EXPECT_EQ(target, "unchanged");

  StoreRaw(platform::REG_TYPE_SZ, folder250.data(), 250);
  EXPECT_EQ(Load(&target), 1);
  EXPECT_EQ(target, folder250);
}

TEST_F(StoredTargetRootTest, StoresTheWhole300ByteField) {
  char buffer[PATH_BUFFER_SIZE];
  for (int i = 0; i < PATH_BUFFER_SIZE; ++i) buffer[i] = static_cast<char>('A' + i % 26);
  std::strcpy(buffer, "C:\\Apps\\Pagemint");
  ASSERT_EQ(StoreTargetRoot(buffer), 1);

  platform::RegKey key = 0;
  ASSERT_EQ(machine.registry.OpenKey(platform::REG_ROOT_CURRENT_USER, kStartupKey,
                                     platform::RegAccess::QueryValue, &key),
            0);
  char stored[400];
  std::uint32_t type = 0, size = sizeof stored;
  ASSERT_EQ(machine.registry.QueryValue(key, "InstallDir", &type, stored, &size), 0);
  machine.registry.CloseKey(key);
  EXPECT_EQ(type, platform::REG_TYPE_SZ);
  ASSERT_EQ(size, 300u);
  EXPECT_EQ(std::memcmp(stored, buffer, 300), 0);

  // What was stored is what the next run offers.
  machine.files.MakeFolders("C:\\Apps\\Pagemint");
  std::string target;
  EXPECT_EQ(Load(&target), 1);
  EXPECT_EQ(target, "C:\\Apps\\Pagemint");
}

TEST_F(StoredTargetRootTest, ReportsAKeyThatCannotBeCreated) {
  machine.registry.FailKeyCreation(platform::REG_ROOT_CURRENT_USER, "Software\\Nimbra",
                                   platform::REG_ERROR_ACCESS_DENIED);
  char buffer[PATH_BUFFER_SIZE] = "C:\\Apps";
  EXPECT_EQ(StoreTargetRoot(buffer), 0);
}

}  // namespace
