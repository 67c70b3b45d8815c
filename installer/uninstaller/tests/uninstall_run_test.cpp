// The whole uninstall on the simulated machine: after a real install it
// leaves the machine as it was before, apart from what no log records; a
// log that names what is gone, cannot be removed or is damaged is taken as
// far as it safely goes, and nothing it does not name is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "installer/engine/shared_state.h"
#include "installer/uninstaller/tests/uninstall_fixture.h"
#include "platform/registry.h"
#include "tests/install_run/mini_product.h"

namespace uninstall_test {
namespace {

using platform::MessageBoxAnswer;
using platform::sim::CSimMachine;

const std::string kTargetFolder = InstallRunTest::kTarget;

// What every install leaves for the next one: the stored folder.
const std::vector<std::string> kStoredFolderLines = {
    "+ HKEY_CURRENT_USER\\Software\\Nimbra",
    "+ HKEY_CURRENT_USER\\Software\\Nimbra\\Pagemint",
    "+ HKEY_CURRENT_USER\\Software\\Nimbra\\Pagemint\\Startup",
};

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The changes without the stored folder's value line, whose data is the
// 300-byte field; checked apart.
std::vector<std::string> WithoutInstallDirValue(std::vector<std::string> changes) {
  changes.erase(std::remove_if(changes.begin(), changes.end(),
                               [](const std::string& c) {
                                 return StartsWith(c, "+ HKEY_CURRENT_USER\\Software\\Nimbra\\"
                                                      "Pagemint\\Startup [InstallDir]");
                               }),
                changes.end());
  return changes;
}

class FullUninstall : public UninstallTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullUninstall, LeavesTheMachineAsBeforeTheInstallButWhatNoLogRecords) {
  const bool nt = GetParam();
  if (nt) {
    machine.MakeWindowsNT();
    IsWindowsNT = 1;
  }
  PutSource(InstallManifest, ManifestCount);
  const platform::sim::MachineSnapshot before = machine.Snapshot();
  ui.AwaitEnd(108);
  ASSERT_EQ(RunOn(InstallManifest, ManifestCount), 1);
  ASSERT_TRUE(HasFile(kProgram));
  const int registrations = install_run_test::DllCalls::registrations;

  ui.ClearDrawing();
  EXPECT_EQ(Uninstall(), 1);
  // The installers' bar, drawn as the lines are handled, up to the end.
  const std::vector<std::string> labels = ProgressLabels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back(), "100%");
  EXPECT_GT(labels.size(), 50u);
  const auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Warning");
  EXPECT_EQ(boxes[0].text, "Remove Nimbra Pagemint and all of its components?");
  EXPECT_EQ(boxes[0].buttons, platform::MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[1].title, "Nimbra Pagemint Uninstall");
  EXPECT_TRUE(StartsWith(boxes[1].text, "Nimbra Pagemint has been removed from your computer."))
      << boxes[1].text;
  // Still there until Windows starts again: it was running.
  EXPECT_TRUE(HasFile(kProgram));
  Restart();
  EXPECT_FALSE(HasFile(kProgram));

  std::vector<std::string> expected = kStoredFolderLines;
  // Fonts are never recorded, so they stay installed.
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & INST_FONT) expected.push_back(std::string("+ ") + CSimMachine::kFontsFolder + "\\" + e.name);
    // Shared DLLs are installed without a record (they may serve other
    // programs): they stay, registered.
    if ((e.flags & INST_SELFREG) && (e.flags & INST_NOLOG))
      expected.push_back(std::string("+ ") + CSimMachine::kSystemFolder + "\\" + e.name);
  }
  // On NT the emptied target folder goes at the restart; Windows 98 cannot
  // delete a folder then, so it stays, empty.
  if (nt) expected.push_back("- " + kTargetFolder);
  std::sort(expected.begin(), expected.end());

  const std::vector<std::string> changes = Changes(before, machine.Snapshot());
  EXPECT_EQ(WithoutInstallDirValue(changes), expected);
  EXPECT_EQ(changes.size(), expected.size() + 1) << "the stored folder's value";
  EXPECT_EQ(StoredInstallDir(), kTargetFolder);
  EXPECT_EQ(install_run_test::DllCalls::registrations, registrations);
  EXPECT_EQ(install_run_test::DllCalls::unregistrations, 0);
}

INSTANTIATE_TEST_SUITE_P(Systems, FullUninstall, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WindowsNT" : "Windows98"; });

TEST_F(UninstallTest, TwoInstallsIntoOneFolderGoWithOneUninstall) {
  const auto product = install_run_test::MiniProduct();
  PutSource(product);
  const platform::sim::MachineSnapshot before = machine.Snapshot();
  for (int run = 0; run < 2; ++run) {
    ui.AwaitEnd(108);
    ASSERT_EQ(RunOn(product), 1) << "install " << run + 1;
  }
  EXPECT_EQ(Uninstall(), 1);
  Restart();

  std::vector<std::string> expected = kStoredFolderLines;
  expected.push_back(std::string("+ ") + install_run_test::kFont);
  expected.push_back(std::string("+ ") + install_run_test::kSystemDll);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(WithoutInstallDirValue(Changes(before, machine.Snapshot())), expected);
  // The second install recorded the three shortcuts again; the first
  // section's lines for them find them gone.
  EXPECT_NE(LastMessage().find("3 items had already gone."), std::string::npos) << LastMessage();
  EXPECT_EQ(LastMessage().find("could not"), std::string::npos) << LastMessage();
}

TEST_F(UninstallTest, NoAnswerOrNoLogChangesNothing) {
  PutLog(Lines({"<UnInstall Infomation>", "1 " + kTargetFolder + "\\Readme.txt"}));
  machine.files.PutFile(kTargetFolder + "\\Readme.txt", "readme");
  machine.files.PutFile(kProgram, "program");
  const platform::sim::MachineSnapshot withLog = machine.Snapshot();
  EXPECT_EQ(Uninstall(MessageBoxAnswer::No), 0);
  EXPECT_TRUE(Changes(withLog, machine.Snapshot()).empty());
  EXPECT_TRUE(machine.system.TakeRestartDeletions().empty());

  machine.files.DeleteFile((kTargetFolder + "\\PM.UNI").c_str());
  const platform::sim::MachineSnapshot withoutLog = machine.Snapshot();
  EXPECT_EQ(Uninstall(MessageBoxAnswer::Ok), 0);
  EXPECT_TRUE(Changes(withoutLog, machine.Snapshot()).empty());
  const auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Error");
  EXPECT_NE(boxes[1].text.find("\"PM.UNI\" was not found in " + kTargetFolder), std::string::npos);
}

HRESULT STDAPICALLTYPE UnregisterRefused() { return S_FALSE; }
HRESULT STDAPICALLTYPE UnregisterOk() { return S_OK; }

TEST_F(UninstallTest, GoneReadOnlyInUseAndUnregisterableAreEachTakenAsFarAsTheyGo) {
  machine.MakeWindowsNT();
  const std::string t = kTargetFolder;
  const std::string sys = CSimMachine::kSystemFolder;
  machine.files.PutFile(kProgram, "program");
  machine.files.PutFile(t + "\\ReadOnly.txt", "r", platform::FILE_ATTR_READONLY);
  machine.files.PutFile(t + "\\Kept\\Mine.txt", "the user's own file");
  machine.files.PutFile(t + "\\Open.dat", "open elsewhere");
  machine.files.SetInUse(t + "\\Open.dat", true);
  machine.files.PutFile(sys + "\\Refuses.dll", "dll");
  machine.modules.AddLibrary(sys + "\\Refuses.dll");
  machine.modules.AddExport(sys + "\\Refuses.dll", "DllUnregisterServer", UnregisterRefused);
  machine.files.PutFile(sys + "\\Fine.dll", "dll");
  machine.modules.AddLibrary(sys + "\\Fine.dll");
  machine.modules.AddExport(sys + "\\Fine.dll", "DllUnregisterServer", UnregisterOk);
  machine.files.PutFile(std::string(CSimMachine::kFontsFolder) + "\\Mint.ttf", "font");
  machine.system.AddFontResource(std::string(CSimMachine::kFontsFolder) + "\\Mint.ttf");
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Gone.txt", "1 " + t + "\\ReadOnly.txt",
                "1 " + t + "\\Open.dat", "4 " + sys + "\\Refuses.dll", "4 " + sys + "\\Fine.dll",
                "3 " + std::string(CSimMachine::kFontsFolder) + "\\Mint.ttf", "2 " + t + "\\Kept",
                "1 " + std::string(kProgram), "2 " + t}));

  EXPECT_EQ(Uninstall(), 1);
  EXPECT_FALSE(HasFile(t + "\\ReadOnly.txt"));
  EXPECT_TRUE(HasFile(t + "\\Open.dat"));
  // The file goes even though its unregistration failed, which still
  // counts as a failure: its registration may be left.
  EXPECT_FALSE(HasFile(sys + "\\Refuses.dll"));
  EXPECT_FALSE(HasFile(sys + "\\Fine.dll"));
  EXPECT_FALSE(HasFile(std::string(CSimMachine::kFontsFolder) + "\\Mint.ttf"));
  EXPECT_FALSE(machine.system.HasFontResource(std::string(CSimMachine::kFontsFolder) + "\\Mint.ttf"));
  EXPECT_TRUE(HasFile(t + "\\Kept\\Mine.txt"));
  EXPECT_FALSE(HasFile(t + "\\PM.UNI"));

  const std::string message = LastMessage();
  EXPECT_NE(message.find("but 3 items could not be removed:\n" + t + "\\Open.dat\n" + sys +
                         "\\Refuses.dll\n" + t + "\\Kept\n"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("3 items removed. 1 item had already gone."), std::string::npos) << message;
  // The program and its folder are not failures: they go at the restart,
  // the folder only if it is empty by then.
  EXPECT_NE(message.find("UnInstall.exe and the folder " + t + " will be removed when Windows is "
                         "next started."),
            std::string::npos)
      << message;
  EXPECT_EQ(machine.system.TakeRestartDeletions(), (std::vector<std::string>{kProgram, t}));
}

TEST_F(UninstallTest, AKilledCopysTemporaryGoesButAFileSetAsideStays) {
  const std::string t = kTargetFolder;
  machine.files.PutFile(t + "\\Pictures\\~PMCOPY.TMP", "half a copy");
  machine.files.PutFile(t + "\\Help\\~PMCOPY.TMP", "half a copy");
  machine.files.PutFile(t + "\\Help\\~PMOLD.TMP", "the file that was there before");
  PutLog(Lines({"<UnInstall Infomation>", "2 " + t + "\\Pictures", "2 " + t + "\\Help"}));
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_FALSE(HasFile(t + "\\Pictures"));
  EXPECT_FALSE(HasFile(t + "\\Help\\~PMCOPY.TMP"));
  EXPECT_TRUE(HasFile(t + "\\Help\\~PMOLD.TMP"));
  EXPECT_NE(LastMessage().find("1 item could not be removed:\n" + t + "\\Help\n"), std::string::npos)
      << LastMessage();
}

TEST_F(UninstallTest, OnWindows98TheProgramGoesThroughWininit) {
  machine.files.PutFile(kProgram, "program");
  machine.system.SetShortPath(kProgram, "C:\\PROGRA~1\\NIMBRA\\PAGEMINT\\UNINSTAL.EXE");
  PutLog(Lines({"<UnInstall Infomation>"}));
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_TRUE(machine.system.TakeRestartDeletions().empty());
  std::string ini;
  ASSERT_TRUE(machine.files.GetFile("C:\\WINDOWS\\WININIT.INI", &ini));
  EXPECT_EQ(ini, "[rename]\r\nNUL=C:\\PROGRA~1\\NIMBRA\\PAGEMINT\\UNINSTAL.EXE\r\n");
  EXPECT_NE(LastMessage().find("UnInstall.exe will be removed when Windows is next started; the "
                               "folder " + kTargetFolder + " stays."),
            std::string::npos)
      << LastMessage();
}

struct DamagedRun {
  const char* name;
  std::string log;
  std::vector<std::string> removed;  // besides PM.UNI
};
// Test names carry the case; a failure message names it too.
std::ostream& operator<<(std::ostream& out, const DamagedRun& c) { return out << c.name; }


class DamagedLogRun : public UninstallTest, public ::testing::WithParamInterface<DamagedRun> {};

TEST_P(DamagedLogRun, RemovesWhatWholeLinesNameAndNothingElse) {
  machine.MakeWindowsNT();
  const std::string t = kTargetFolder;
  // Files whose names a damaged line could be mistaken for.
  for (const char* name : {"\\Pagem", "\\Pagemint.exe", "\\a.txt", "\\b.txt", "\\c.txt",
                           "\\Readme File.lnk", "\\Readme"})
    machine.files.PutFile(t + name, "data");
  machine.files.PutFile(kProgram, "program");
  PutLog(GetParam().log);
  const platform::sim::MachineSnapshot before = machine.Snapshot();
  EXPECT_EQ(Uninstall(), 1);

  std::vector<std::string> expected = {"- " + t + "\\PM.UNI"};
  for (const std::string& r : GetParam().removed) expected.push_back("- " + t + r);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Changes(before, machine.Snapshot()), expected);
  EXPECT_EQ(LastMessage().find("could not be removed"), std::string::npos) << LastMessage();
}

std::string Garbage(std::size_t size) {
  std::string text;
  unsigned seed = 99;
  while (text.size() < size) {
    seed = seed * 1103515245u + 12345u;
    text.push_back(static_cast<char>(seed >> 16));
  }
  return text;
}

const std::string kT = InstallRunTest::kTarget;
const std::string kH = "<UnInstall Infomation>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Logs, DamagedLogRun,
    ::testing::Values(
        DamagedRun{"CutLastLine", kH + "1 " + kT + "\\a.txt\r\n1 " + kT + "\\Pagem", {"\\a.txt"}},
        DamagedRun{"CrWithoutLf", kH + "1 " + kT + "\\a.txt\r1 " + kT + "\\b.txt\r\n1 " + kT + "\\c.txt\r\n",
                   {"\\c.txt"}},
        DamagedRun{"PathWithSpaces", kH + "1 " + kT + "\\Readme File.lnk\r\n", {"\\Readme File.lnk"}},
        DamagedRun{"EmptyFile", "", {}},
        DamagedRun{"TenMegabytesOfGarbage", Garbage(10u * 1024 * 1024), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallTest, AnInterruptedInstallsJournalIsReversedFirst) {
  const auto product = install_run_test::MiniProduct();
  PutSource(product);
  const platform::sim::MachineSnapshot before = machine.Snapshot();
  ui.AwaitEnd(108);
  ASSERT_EQ(RunOn(product), 1);
  // A later install that stopped half-way: it made a folder of its own and
  // put a file into the first install's Pictures folder, which can go only
  // once that file has.
  const std::string t = kTargetFolder;
  machine.files.PutFile(t + "\\Extra\\New.tpl", "new");
  machine.files.PutFile(t + "\\Pictures\\Later.bmp", "later");
  PutLog(Lines({"2 " + t + "\\Extra", "1 " + t + "\\Extra\\New.tpl", "1 " + t + "\\Pictures\\Later.bmp"}),
         "PM.JNL");

  EXPECT_EQ(Uninstall(), 1);
  Restart();
  EXPECT_FALSE(HasFile(t + "\\PM.JNL"));
  EXPECT_FALSE(HasFile(t + "\\Pictures"));
  EXPECT_FALSE(HasFile(t + "\\Extra"));
  std::vector<std::string> expected = kStoredFolderLines;
  expected.push_back(std::string("+ ") + install_run_test::kFont);
  expected.push_back(std::string("+ ") + install_run_test::kSystemDll);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(WithoutInstallDirValue(Changes(before, machine.Snapshot())), expected);
}

}  // namespace
}  // namespace uninstall_test
