#include "installer/uninstaller/tests/uninstall_fixture.h"

#include <algorithm>

#include "installer/uninstaller/uninstall_resources.h"
#include "installer/uninstaller/uninstall_run.h"

namespace uninstall_test {

using platform::sim::ControlKind;
using platform::sim::DialogTemplate;

UninstallTest::UninstallTest() {
  DialogTemplate progress;
  progress.id = IDD_UNINSTALL_PROGRESS;
  progress.title = "Removing Nimbra Pagemint";
  progress.closeBox = false;
  progress.controls = {
      {IDC_UNINSTALL_PATH, ControlKind::Text, "", {325, 16}},
      {IDC_UNINSTALL_BAR, ControlKind::Frame, "", {232, 37}},
  };
  ui.DefineTemplate(progress);
  machine.modules.SetModulePath(nullptr, kProgram);
}

int UninstallTest::Uninstall(platform::MessageBoxAnswer answer) {
  ui.Answer(answer);
  if (answer == platform::MessageBoxAnswer::Yes) {
    ui.AwaitEnd(IDD_UNINSTALL_PROGRESS);
    ui.Answer(platform::MessageBoxAnswer::Ok);
  }
  const bool present = machine.files.Exists(kProgram);
  if (present) machine.files.SetInUse(kProgram, true);
  const int result = RunUninstall();
  if (present) machine.files.SetInUse(kProgram, false);
  EXPECT_TRUE(ui.ScriptFinished()) << "the uninstaller asked or told less than expected";
  return result;
}

int UninstallTest::UninstallUnattended(const std::string& options) {
  machine.system.SetCommandLine(std::string("\"") + kProgram + "\" " + options);
  const std::size_t boxes = ui.MessageBoxes().size();
  const std::size_t pages = ui.PagesOpened().size();
  const bool present = machine.files.Exists(kProgram);
  if (present) machine.files.SetInUse(kProgram, true);
  const int code = RunUninstallProgram();
  if (present) machine.files.SetInUse(kProgram, false);
  EXPECT_EQ(ui.MessageBoxes().size(), boxes) << "a message box unattended: " << LastMessage();
  EXPECT_EQ(ui.PagesOpened().size(), pages) << "a window unattended";
  return code;
}

void UninstallTest::Restart() {
  for (const std::string& path : machine.system.TakeRestartDeletions())
    if (!machine.files.DeleteFile(path.c_str())) machine.files.RemoveDirectory(path.c_str());
  const std::string ini = std::string(platform::sim::CSimMachine::kWindowsFolder) + "\\WININIT.INI";
  std::string contents;
  if (!machine.files.GetFile(ini, &contents)) return;
  // Only "NUL=" lines of [rename]: the deletions.
  bool inRename = false;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (!line.empty() && line[0] == '[') inRename = lower == "[rename]";
    else if (inRename && lower.compare(0, 4, "nul=") == 0)
      machine.files.DeleteFile(line.substr(4).c_str());
    start = end + 1;
  }
  machine.files.DeleteFile(ini.c_str());
}

void UninstallTest::PutLog(const std::string& contents, const char* name) {
  machine.files.PutFile(std::string(kTarget) + "\\" + name, contents);
}

std::string UninstallTest::LastMessage() {
  const auto boxes = ui.MessageBoxes();
  return boxes.empty() ? std::string() : boxes.back().text;
}

std::vector<std::string> UninstallTest::Changes(const platform::sim::MachineSnapshot& before,
                                                const platform::sim::MachineSnapshot& after) {
  std::vector<std::string> changes;
  for (const auto& [key, entry] : after.files) {
    auto old = before.files.find(key);
    if (old == before.files.end()) changes.push_back("+ " + entry.path);
    else if (old->second != entry) changes.push_back("~ " + entry.path);
  }
  for (const auto& [key, entry] : before.files)
    if (!after.files.count(key)) changes.push_back("- " + entry.path);
  for (const std::string& line : after.registry)
    if (!std::count(before.registry.begin(), before.registry.end(), line))
      changes.push_back("+ " + line);
  for (const std::string& line : before.registry)
    if (!std::count(after.registry.begin(), after.registry.end(), line))
      changes.push_back("- " + line);
  std::sort(changes.begin(), changes.end());
  return changes;
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace uninstall_test
