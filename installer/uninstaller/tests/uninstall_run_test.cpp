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
#include "installer/uninstaller/uninstall_run.h"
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

struct FullUninstallCase {
  bool nt;
  bool unattended;  // UnInstall.exe /S: the same removal, nothing asked or shown
};

class FullUninstall : public UninstallTest, public ::testing::WithParamInterface<FullUninstallCase> {
 protected:
  // The question, the bar drawn as the lines are handled up to the end, and
  // the closing message.
  void ExpectTheRemovalThatAsks() {
    EXPECT_EQ(Uninstall(), 1);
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
  }
};

TEST_P(FullUninstall, LeavesTheMachineAsBeforeTheInstallButWhatNoLogRecords) {
  const bool nt = GetParam().nt;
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
  if (GetParam().unattended) {
    EXPECT_EQ(UninstallUnattended(), UNINSTALL_EXIT_REMOVED);
    EXPECT_TRUE(ProgressLabels().empty());
  } else {
    ExpectTheRemovalThatAsks();
  }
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

INSTANTIATE_TEST_SUITE_P(Systems, FullUninstall,
                         ::testing::Values(FullUninstallCase{false, false}, FullUninstallCase{true, false},
                                           FullUninstallCase{false, true}, FullUninstallCase{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.nt ? "WindowsNT" : "Windows98") +
                                  (info.param.unattended ? "Unattended" : "");
                         });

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
  // The second install recorded the three shortcuts again: each is
  // reversed once, and nothing is reported gone before its time.
  EXPECT_EQ(LastMessage().find("already gone"), std::string::npos) << LastMessage();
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

  // Not "removed": the log stays, naming only what is left, and so does the
  // uninstaller, to be run again.
  const std::string message = LastMessage();
  EXPECT_NE(message.find("Nimbra Pagemint could not be removed completely. 3 items could not be removed:\n" +
                         sys + "\\Refuses.dll (deleted, but its registration could not be removed)\n" + t +
                         "\\Open.dat (in use by a program, or protected)\n" + t +
                         "\\Kept (the folder still holds files)\n"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("3 items were removed. 1 item was already gone."), std::string::npos) << message;
  EXPECT_NE(message.find("lists only what is left, and UnInstall.exe stays in " + t), std::string::npos)
      << message;
  EXPECT_EQ(message.find("has been removed"), std::string::npos) << message;
  EXPECT_TRUE(machine.system.TakeRestartDeletions().empty());
  std::string log;
  ASSERT_TRUE(machine.files.GetFile(t + "\\PM.UNI", &log));
  EXPECT_EQ(log, Lines({"<UnInstall Infomation>", "1 " + t + "\\Open.dat", "2 " + t + "\\Kept",
                        "1 " + std::string(kProgram), "2 " + t}));

  // Once the file is free and the user's own file moved away, a second run
  // takes the rest.
  machine.files.SetInUse(t + "\\Open.dat", false);
  machine.files.DeleteFile((t + "\\Kept\\Mine.txt").c_str());
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_TRUE(StartsWith(LastMessage(), "Nimbra Pagemint has been removed from your computer.")) << LastMessage();
  EXPECT_FALSE(HasFile(t + "\\PM.UNI"));
  EXPECT_FALSE(HasFile(t + "\\Kept"));
  EXPECT_EQ(machine.system.TakeRestartDeletions(), (std::vector<std::string>{kProgram, t}));
}

// A log that names a folder the install never made ("2 C:\victim", by
// accident or on purpose) must not cost the user a file in it, whatever
// its name; only a temporary copy the journal names is the installer's.
TEST_F(UninstallTest, OnlyTemporaryCopiesTheJournalNamesAreRemoved) {
  const std::string t = kTargetFolder;
  machine.files.PutFile("C:\\victim\\~PMCOPY.TMP", "the user's own");
  machine.files.PutFile(t + "\\Help\\~PMCOPY.TMP", "half a copy");
  machine.files.PutFile(t + "\\Help\\~PMOLD.TMP", "nobody says whose");
  machine.files.PutFile(std::string(CSimMachine::kFontsFolder) + "\\~PMCOPY.TMP", "half a font");
  PutLog(Lines({"<UnInstall Infomation>", "2 C:\\victim", "2 " + t + "\\Help"}));
  PutLog(Lines({"2 " + t + "\\Help", "1 " + t + "\\Help\\~PMCOPY.TMP",
                "1 " + std::string(CSimMachine::kFontsFolder) + "\\~PMCOPY.TMP"}),
         "PM.JNL");
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_TRUE(HasFile("C:\\victim\\~PMCOPY.TMP"));
  EXPECT_FALSE(HasFile(t + "\\Help\\~PMCOPY.TMP"));
  EXPECT_FALSE(HasFile(std::string(CSimMachine::kFontsFolder) + "\\~PMCOPY.TMP"));
  EXPECT_TRUE(HasFile(t + "\\Help\\~PMOLD.TMP"));
  EXPECT_NE(LastMessage().find("2 items could not be removed:\nC:\\victim (the folder still holds files)\n" +
                               t + "\\Help (the folder still holds files)\n"),
            std::string::npos)
      << LastMessage();
}

// A folder of the install replaced by a link to another folder (a symbolic
// link, or a junction any user can make on NT 5): the lines that lead
// through it name the other folder's files, which stay; the link itself
// goes.
TEST_F(UninstallTest, NothingIsRemovedThroughALinkButTheLinkItself) {
  const std::string t = kTargetFolder;
  machine.files.PutFile("C:\\My Documents\\Index.htm", "the user's page");
  machine.files.PutFile("C:\\My Documents\\Pages\\a.htm", "another");
  machine.files.MakeFolders(t);
  ASSERT_TRUE(machine.files.MakeLink(t + "\\Help", "C:\\My Documents"));
  ASSERT_TRUE(HasFile(t + "\\Help\\Index.htm"));
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Help\\Pages\\a.htm", "2 " + t + "\\Help\\Pages",
                "1 " + t + "\\Help\\Index.htm", "2 " + t + "\\Help"}));
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_TRUE(HasFile("C:\\My Documents\\Index.htm"));
  EXPECT_TRUE(HasFile("C:\\My Documents\\Pages\\a.htm"));
  EXPECT_FALSE(HasFile(t + "\\Help"));
  EXPECT_TRUE(StartsWith(LastMessage(), "Nimbra Pagemint has been removed from your computer.")) << LastMessage();
  EXPECT_NE(LastMessage().find("1 item was removed. 3 items were reached through a link to another folder "
                               "and left alone."),
            std::string::npos)
      << LastMessage();
}

// A log too damaged to act on (every CR LF turned into a bare CR, saved as
// UTF-16, emptied) was taken for one that named nothing: "has been
// removed", the log deleted, the uninstaller set to go, the product left.
// It is refused: nothing changes, and the log stays.
TEST_F(UninstallTest, ALogTooDamagedToActOnChangesNothing) {
  const std::string t = kTargetFolder;
  machine.files.PutFile(kProgram, "program");
  machine.files.PutFile(t + "\\Readme.txt", "readme");
  std::string crOnly = "<UnInstall Infomation>\r1 " + t + "\\Readme.txt\r2 " + t + "\r";
  std::string utf16;
  for (const char c : "<UnInstall Infomation>\r\n1 C:\\a\r\n") utf16 += std::string(1, c) + '\0';
  for (const std::string& log : {crOnly, utf16, std::string()}) {
    PutLog(log);
    const platform::sim::MachineSnapshot before = machine.Snapshot();
    ui.Answer(MessageBoxAnswer::Ok);
    EXPECT_EQ(RunUninstall(), 0);
    EXPECT_TRUE(Changes(before, machine.Snapshot()).empty());
    EXPECT_TRUE(machine.system.TakeRestartDeletions().empty());
    const auto boxes = ui.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Error");
    EXPECT_NE(boxes.back().text.find("Nothing was removed"), std::string::npos) << boxes.back().text;
  }
}

// A log set aside by a killed replacement is put back only after the
// user's Yes: on No nothing changes.
TEST_F(UninstallTest, ASetAsideLogStaysAsItIsWhenTheAnswerIsNo) {
  const std::string t = kTargetFolder;
  machine.files.PutFile(t + "\\~PMOLD.TMP", Lines({"<UnInstall Infomation>", "1 " + t + "\\a.txt"}));
  PutLog(Lines({"5 " + t + "\\PM.UNI"}), "PM.JNL");
  const platform::sim::MachineSnapshot before = machine.Snapshot();
  EXPECT_EQ(Uninstall(MessageBoxAnswer::No), 0);
  EXPECT_TRUE(Changes(before, machine.Snapshot()).empty());
}

// The closing message's counts read as a person would write them.
TEST_F(UninstallTest, TheClosingMessageCountsInPlainWords) {
  const std::string t = kTargetFolder;
  machine.files.PutFile(t + "\\a.txt", "a");
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\a.txt", "1 " + t + "\\gone.txt",
                "1 " + t + "\\gone too.txt", "7 " + t + "\\odd kind"}));
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_NE(LastMessage().find("1 item was removed. 2 items were already gone. 1 line of the uninstall "
                               "information could not be read and was passed over."),
            std::string::npos)
      << LastMessage();
}

// A journal that outlived a completed run (its deletion failed) lists a
// folder a newer section still fills: the folder is not reported as a
// failure, since it went by the end.
TEST_F(UninstallTest, AFailureCountsOnlyWhatIsStillThereAtTheEnd) {
  const std::string t = kTargetFolder;
  machine.files.PutFile(t + "\\Pictures\\a.jpg", "a");
  machine.files.PutFile(t + "\\Pictures\\b.jpg", "b");
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\Pictures\\a.jpg", "2 " + t + "\\Pictures",
                "<UnInstall Infomation>", "1 " + t + "\\Pictures\\b.jpg"}));
  machine.files.MakeFolders(t + "\\Stale\\Inner");
  PutLog(Lines({"2 " + t + "\\Stale", "2 " + t + "\\Pictures", "1 " + t + "\\Pictures\\a.jpg",
                "2 " + t + "\\Stale\\Inner"}),
         "PM.JNL");
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_FALSE(HasFile(t + "\\Pictures"));
  EXPECT_FALSE(HasFile(t + "\\Stale"));
  EXPECT_TRUE(StartsWith(LastMessage(), "Nimbra Pagemint has been removed from your computer.")) << LastMessage();
  EXPECT_NE(LastMessage().find("5 items were removed."), std::string::npos) << LastMessage();
  EXPECT_FALSE(HasFile(t + "\\PM.UNI"));
  EXPECT_FALSE(HasFile(t + "\\PM.JNL"));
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
// Logs refused whole are tested in ALogTooDamagedToActOnChangesNothing.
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
    const char c = static_cast<char>(seed >> 16);
    // No line end: it runs into the line after it.
    text.push_back(c == '\n' ? 'x' : c);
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
        DamagedRun{"HeaderOnly", kH, {}},
        DamagedRun{"AMegabyteOfGarbageRunningIntoALine",
                   kH + "1 " + kT + "\\a.txt\r\n1 " + kT + "\\b.txt\r\n" + Garbage(1024 * 1024) + "1 " + kT +
                       "\\Pagemint.exe\r\n",
                   {"\\a.txt", "\\b.txt"}}),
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

namespace uninstall_test {
namespace {

// Windows 98 without the replacing rename: an uninstall that leaves
// something behind rewrites "PM.UNI" by setting the old log aside while the
// new one takes its name. Killed at any change of its run, a second run
// (the file freed by then) still finds what is left and takes it away.
class KilledUninstall : public UninstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(KilledUninstall, ASecondRunTakesAwayWhatIsLeft) {
  const std::string t = kTargetFolder;
  machine.files.SetReplacingMoveAvailable(false);
  machine.files.PutFile(kProgram, "program");
  machine.files.PutFile(t + "\\a.txt", "a");
  machine.files.PutFile(t + "\\Open.dat", "open elsewhere");
  machine.files.SetInUse(t + "\\Open.dat", true);
  PutLog(Lines({"<UnInstall Infomation>", "1 " + t + "\\a.txt", "1 " + t + "\\Open.dat",
                "1 " + std::string(kProgram), "2 " + t}));
  machine.files.KillAtChange(static_cast<std::uint64_t>(GetParam()));
  Uninstall();
  machine.files.Restart();
  machine.files.SetInUse(t + "\\Open.dat", false);
  EXPECT_EQ(Uninstall(), 1);
  EXPECT_TRUE(StartsWith(LastMessage(), "Nimbra Pagemint has been removed from your computer."))
      << LastMessage();
  for (const char* name : {"\\a.txt", "\\Open.dat", "\\PM.UNI", "\\PM.JNL", "\\~PMOLD.TMP", "\\~PMCOPY.TMP"})
    EXPECT_FALSE(HasFile(t + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryChange, KilledUninstall, ::testing::Range(1, 25),
                         [](const auto& info) { return "Change" + std::to_string(info.param); });

}  // namespace
}  // namespace uninstall_test
