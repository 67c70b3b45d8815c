#include "tests/fault_injection/fault_fixture.h"

#include <cstring>
#include <map>
#include <sstream>

#include "installer/engine/shared_state.h"
#include "installer/wizard/wizard_resources.h"
#include "platform/registry.h"

namespace fault_injection {

using platform::sim::CSimMachine;
using platform::sim::FileSystemSnapshot;
using platform::sim::MachineSnapshot;

namespace {

// The shared DLLs register a class key of their own under HKCR\CLSID, the
// way a self-registering DLL does, through the simulated registry; when the
// key cannot be created the registration fails with SELFREG_E_CLASS.
constexpr HRESULT kSelfRegClassError = static_cast<HRESULT>(0x80040201L);
constexpr const char* kClassMarker = "-FA17-4000-8000-000000000000}";

std::string ClassKey(int n) {
  std::ostringstream key;
  key << "CLSID\\{" << std::hex << std::uppercase;
  key.width(8);
  key.fill('0');
  key << n << kClassMarker;
  return key.str();
}

template <int N>
HRESULT STDAPICALLTYPE RegisterClass() {
  platform::Registry& registry = *platform::Current().registry;
  platform::RegKey key = 0;
  if (registry.CreateKey(platform::REG_ROOT_CLASSES, (ClassKey(N) + "\\InprocServer32").c_str(), &key) != 0)
    return kSelfRegClassError;
  const char model[] = "Both";
  registry.SetValue(key, "ThreadingModel", platform::REG_TYPE_SZ, model, sizeof model);
  registry.CloseKey(key);
  return S_OK;
}

template <int N>
HRESULT STDAPICALLTYPE UnregisterClass() {
  platform::Registry& registry = *platform::Current().registry;
  registry.DeleteKey(platform::REG_ROOT_CLASSES, (ClassKey(N) + "\\InprocServer32").c_str());
  registry.DeleteKey(platform::REG_ROOT_CLASSES, ClassKey(N).c_str());
  return S_OK;
}

const sim_install::DllExports kDllExports[] = {
    {RegisterClass<1>, UnregisterClass<1>}, {RegisterClass<2>, UnregisterClass<2>},
    {RegisterClass<3>, UnregisterClass<3>}, {RegisterClass<4>, UnregisterClass<4>},
    {RegisterClass<5>, UnregisterClass<5>}, {RegisterClass<6>, UnregisterClass<6>},
    {RegisterClass<7>, UnregisterClass<7>}, {RegisterClass<8>, UnregisterClass<8>},
};

// The shared DLLs of the manifest take the classes in turn.
sim_install::DllExports ClassExports(int n) {
  return kDllExports[n % (sizeof kDllExports / sizeof kDllExports[0])];
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Registry lines that the kept DLLs' registrations write.
bool IsKeptRegistryLine(const std::string& line) { return line.find(kClassMarker) != std::string::npos; }

}  // namespace

// ---- PolicyUi ----

bool PolicyUi::SetText(platform::Window window, const char* text) {
  platform::Window page = FindOpenPage(IDD_PROGRESS);
  if (page && window == GetControl(page, IDC_PROGRESS_STATUS)) {
    // The worker names entry n in the status line as it starts on it, with
    // ProgressPos still at n - 1.
    const int n = ProgressPos.load() + 1;
    bool starts = false;
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      if (n <= ManifestCount && n > m_lastEntry && std::strcmp(text, InstallManifest[n - 1].name) == 0) {
        m_lastEntry = n;
        starts = true;
      }
    }
    if (starts && onEntry) onEntry(n);
  }
  if (page && window == GetControl(page, IDC_PROGRESS_ACTION) &&
      std::strcmp(text, "Undoing changes") == 0 && onUndo)
    onUndo();
  return CSimUi::SetText(window, text);
}

int PolicyUi::RunModal(int templateId, platform::Window owner, platform::PageProcedure procedure) {
  if (templateId != IDD_RETRY) return CSimUi::RunModal(templateId, owner, procedure);
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_retryDialogs;
  }
  if (onQuestion) onQuestion();
  return answers.retryDialog;
}

platform::MessageBoxAnswer PolicyUi::ShowMessageBox(platform::Window, const char* text, const char* title,
                                                    platform::MessageBoxButtons buttons) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_boxes.push_back(std::string(title) + ": " + text);
  }
  if (buttons == platform::MessageBoxButtons::Ok) return platform::MessageBoxAnswer::Ok;
  if (onQuestion) onQuestion();
  return answers.continueAfterFailures ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No;
}

std::vector<std::string> PolicyUi::Boxes() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_boxes;
}

void PolicyUi::NewRun() {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_lastEntry = 0;
}

int PolicyUi::RetryDialogs() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_retryDialogs;
}

// ---- FaultInjectionTest ----

FaultInjectionTest::FaultInjectionTest() {
  sim_install::PrepareInstallMachine(machine, ui, kSource, kTarget, ManifestCount);
  // A machine that already has classes registered.
  platform::RegKey key = 0;
  machine.registry.CreateKey(platform::REG_ROOT_CLASSES, "CLSID", &key);
  machine.registry.CloseKey(key);

  PutSource();
  ui.onUndo = [this] {
    m_atUndo = machine.Snapshot();
    m_undone = true;
  };
}

void FaultInjectionTest::PutSource() {
  sim_install::PutProductSource(machine, source, InstallManifest, ManifestCount, ClassExports);
}

void FaultInjectionTest::UseSourceRoot(const std::string& root) {
  source = root;
  machine.files.MakeFolders(root);
  PutSource();
  std::strcpy(SourceRoot, root.c_str());
}

void FaultInjectionTest::UseTargetRoot(const std::string& root) {
  target = root;
  machine.files.MakeFolders(root);
  std::strcpy(TargetRoot, root.c_str());
}

void FaultInjectionTest::UseShellFolder(const std::string& valueName, const std::string& folder) {
  machine.files.MakeFolders(folder);
  machine.SetShellFolder(platform::REG_ROOT_CURRENT_USER, valueName, folder);
  if (valueName == "Fonts") fontsFolder = folder;
  if (valueName == "Programs") programsFolder = folder;
}

bool FaultInjectionTest::IsKeptFile(const std::string& key) const {
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & INST_IGNORE) continue;
    if (((e.flags & INST_NOLOG) || (e.flags & INST_FONT)) && VolumeKey(InstalledPath(e)) == key) return true;
  }
  return false;
}

void FaultInjectionTest::ExpectOnlyIntendedEntriesAdded(const MachineSnapshot& before) {
  std::set<std::string> intended;
  const std::string targetKey = VolumeKey(target);
  auto addWithFoldersInside = [&](const std::string& path, const std::string& rootKey) {
    std::string key = VolumeKey(path);
    intended.insert(key);
    // The folders between the root and the entry, which the install creates.
    while (key.size() > rootKey.size() && key.compare(0, rootKey.size(), rootKey) == 0) {
      key = key.substr(0, key.rfind('\\'));
      intended.insert(key);
    }
  };
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (e.flags & INST_IGNORE) continue;
    addWithFoldersInside(InstalledPath(e), targetKey);
  }
  const std::string group = programsFolder + "\\Nimbra Pagemint";
  intended.insert(VolumeKey(group));
  for (const char* link : {"Pagemint.lnk", "Pagemint UnInstall.lnk", "Readme File.lnk"})
    intended.insert(VolumeKey(group + "\\" + link));
  intended.insert(VolumeKey(target + "\\PM.UNI"));
  // Whether the journal may stay is for the outcome to judge.
  intended.insert(VolumeKey(target + "\\PM.JNL"));

  std::vector<std::string> wrong;
  for (const auto& [key, entry] : machine.Snapshot().files)
    if (!before.files.count(key) && !intended.count(key)) wrong.push_back(entry.path);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " entries where none should be, the first: " << wrong.front();
}

FaultInjectionTest::~FaultInjectionTest() {
  const auto errors = ui.Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

int FaultInjectionTest::RunInstallOfProduct() {
  ui.AwaitEnd(IDD_PROGRESS);
  return sim_install::RunInstallOnPage(ui, InstallManifest, ManifestCount);
}

int FaultInjectionTest::FirstEntryWith(int flagsMask, int flagsValue) {
  for (int i = 0; i < ManifestCount; ++i)
    if ((InstallManifest[i].flags & flagsMask) == flagsValue) return i + 1;
  return 0;
}

std::string FaultInjectionTest::InstalledPath(const ManifestEntry& e) const {
  if (e.flags & INST_SYSTEM) return std::string(CSimMachine::kSystemFolder) + "\\" + e.name;
  if (e.flags & INST_FONT) return fontsFolder + "\\" + e.name;
  if (e.flags & INST_DIRECTORY) return target + e.folder + "/" + e.name;
  return target + e.folder + "\\" + e.name;
}

std::string FaultInjectionTest::DefaultInstalledPath(const ManifestEntry& e) {
  if (e.flags & INST_SYSTEM) return std::string(CSimMachine::kSystemFolder) + "\\" + e.name;
  if (e.flags & INST_FONT) return std::string(CSimMachine::kFontsFolder) + "\\" + e.name;
  if (e.flags & INST_DIRECTORY) return std::string(kTarget) + e.folder + "/" + e.name;
  return std::string(kTarget) + e.folder + "\\" + e.name;
}

std::string FaultInjectionTest::SourcePath(const ManifestEntry& e) const {
  return source + e.folder + "\\" + e.name;
}

std::string FaultInjectionTest::UninstallLog() const {
  std::string contents;
  machine.files.GetFile(target + "\\PM.UNI", &contents);
  return contents;
}

bool FaultInjectionTest::GetJournal(std::string* contents) const {
  return machine.files.GetFile(target + "\\PM.JNL", contents);
}

void FaultInjectionTest::ExpectJournalListsWhatWasCreated(const MachineSnapshot& before) {
  std::string journal;
  ASSERT_TRUE(GetJournal(&journal)) << "no journal";
  const MachineSnapshot after = machine.Snapshot();
  const std::string logKey = VolumeKey(target + "\\PM.UNI");
  const std::string journalKey = VolumeKey(target + "\\PM.JNL");
  std::set<std::string> listed;
  std::vector<std::string> wrong;
  for (const std::string& line : Lines(journal)) {
    const std::size_t space = line.find(' ');
    // Only action lines (kinds 1 to 4) list what the run made.
    if (space != 1 || line[0] < '1' || line[0] > '4') continue;
    const std::string key = VolumeKey(line.substr(space + 1));
    listed.insert(key);
    if (before.files.count(key)) wrong.push_back("listed but there before: " + line);
  }
  for (const auto& [key, entry] : after.files)
    if (!before.files.count(key) && !IsKeptFile(key) && key != logKey && key != journalKey &&
        !listed.count(key))
      wrong.push_back("created but not journaled: " + entry.path);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " problems, the first: " << wrong.front();
}

void FaultInjectionTest::KillAtChange(std::uint64_t n) {
  machine.files.KillAtChange(n, [this] { machine.registry.SetStopped(true); });
}

void FaultInjectionTest::RestartAfterKill() {
  machine.files.Restart();
  machine.registry.SetStopped(false);
  CancelRequested = false;
  ProgressPos = 0;
  ui.onEntry = nullptr;
  ui.onQuestion = nullptr;
  ui.NewRun();
}

void FaultInjectionTest::ExpectUndoneTo(const MachineSnapshot& before) {
  ASSERT_TRUE(m_undone) << "the run never started its undo";
  const MachineSnapshot after = machine.Snapshot();
  const FileSystemSnapshot& during = m_atUndo.files;

  // Files and folders: as before, except what is kept and what the install
  // itself replaced (which the undo must then leave as the install left it).
  std::vector<std::string> wrong;
  for (const auto& [key, entry] : after.files) {
    auto was = before.files.find(key);
    if (was == before.files.end()) {
      if (!IsKeptFile(key)) wrong.push_back("left behind: " + entry.path);
    } else if (was->second != entry && !IsKeptFile(key)) {
      auto atUndo = during.find(key);
      if (atUndo == during.end() || atUndo->second != entry) wrong.push_back("changed: " + entry.path);
    }
  }
  for (const auto& [key, entry] : before.files) {
    if (after.files.count(key)) continue;
    // Something that was there before the install is gone.
    wrong.push_back(during.count(key) ? "removed by the undo: " + entry.path : "removed: " + entry.path);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " entries differ, the first: " << wrong.front();

  // Registry: as before, plus the kept DLLs' registrations; nothing removed.
  std::set<std::string> beforeLines(before.registry.begin(), before.registry.end());
  std::set<std::string> afterLines(after.registry.begin(), after.registry.end());
  std::vector<std::string> registryWrong;
  for (const std::string& line : afterLines)
    if (!beforeLines.count(line) && !IsKeptRegistryLine(line)) registryWrong.push_back("added: " + line);
  for (const std::string& line : beforeLines)
    if (!afterLines.count(line)) registryWrong.push_back("removed: " + line);
  EXPECT_TRUE(registryWrong.empty()) << registryWrong.front();

}

void FaultInjectionTest::ExpectLogListsWhatWasCreated(const MachineSnapshot& before, int sectionsBefore,
                                                      const std::set<std::string>& alsoListed) {
  const MachineSnapshot after = machine.Snapshot();
  const std::string logKey = VolumeKey(target + "\\PM.UNI");
  // Whether a journal may be there is for the caller to judge.
  const std::string journalKey = VolumeKey(target + "\\PM.JNL");

  std::map<std::string, bool> created;  // key -> is a folder
  for (const auto& [key, entry] : after.files)
    if (!before.files.count(key) && !IsKeptFile(key) && key != logKey && key != journalKey)
      created[key] = entry.directory;

  const std::vector<std::string> lines = Lines(UninstallLog());
  int sections = 0;
  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "<UnInstall Infomation>" && ++sections == sectionsBefore + 1) first = i + 1;
  ASSERT_EQ(sections, sectionsBefore + 1) << "the log does not hold exactly one new section";

  std::vector<std::string> wrong;
  std::set<std::string> listed;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
      wrong.push_back("not an action line: " + line);
      continue;
    }
    const std::string kind = line.substr(0, space);
    const std::string key = VolumeKey(line.substr(space + 1));
    if (!listed.insert(key).second) wrong.push_back("listed twice: " + line);
    auto it = created.find(key);
    if (it == created.end() && alsoListed.count(key)) continue;
    if (it == created.end()) {
      wrong.push_back("listed but not created by this install: " + line);
      continue;
    }
    if (kind != (it->second ? "2" : "1")) wrong.push_back("wrong kind: " + line);
  }
  for (const auto& [key, directory] : created)
    if (!listed.count(key)) wrong.push_back("created but not listed: " + after.files.at(key).path);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " problems, the first: " << wrong.front();
}

}  // namespace fault_injection
