#include "tests/wine_installer/install_checks.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "tests/wine_installer/win_handles.h"

namespace {

const char COM_CLASS_KEY[] = "CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}\\InProcServer32";
const CLSID CLSID_ComUmbracast = {
    0x326F6DB1, 0x7B82, 0x11D1, {0xAC, 0xBF, 0x00, 0x20, 0xAF, 0xE1, 0x4B, 0x7D}};
const char TEST_DLL_KEY[] = "Software\\Nimbra\\PagemintTest\\";
const char STARTUP_KEY[] = "Software\\Nimbra\\Pagemint\\Startup";
const char SHELL_FOLDERS_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char LOG_HEADER[] = "<UnInstall Infomation>";

// A run of faults of one kind is reported by its first few members.
constexpr int FAULTS_SHOWN = 8;

struct Shortcut {
  const char* fileName;
  const char* linkName;
};
const Shortcut SHORTCUTS[] = {
    {"Pagemint.exe", "Pagemint"},
    {"UnInstall.exe", "Pagemint UnInstall"},
    {"Readme.txt", "Readme File"},
};

bool Has(int flags, int bit) { return (flags & bit) != 0; }

bool SameText(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

std::string ReadStringValue(HKEY root, const char* subkey, const char* name) {
  UniqueKey key;
  if (RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) return {};
  char buffer[1024] = "";
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS)
    return {};
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Counts faults of one kind and prints the first few.
class FaultRun {
 public:
  FaultRun(CheckLog& log, const char* kind) : m_log(log), m_kind(kind) {}
  FaultRun(const FaultRun&) = delete;
  FaultRun& operator=(const FaultRun&) = delete;
  ~FaultRun() {
    if (m_count > FAULTS_SHOWN)
      m_log.Expect(false, std::to_string(m_count) + " entries " + m_kind + " in all");
  }
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    if (++m_count <= FAULTS_SHOWN) m_log.Expect(false, what);
  }

 private:
  CheckLog& m_log;
  const char* m_kind;
  int m_count = 0;
};

// The paths as the installer composes them: a file is folder + "\" + name,
// a directory entry root + folder + "/" + name.
std::string TargetFile(const InstallPlan& plan, const ManifestEntry& e) {
  return plan.targetRoot + e.folder + "\\" + e.name;
}
std::string TargetDirectory(const InstallPlan& plan, const ManifestEntry& e) {
  return plan.targetRoot + e.folder + "/" + e.name;
}
std::string SourceFile(const InstallPlan& plan, const ManifestEntry& e) {
  return plan.sourceRoot + e.folder + "\\" + e.name;
}

// Target tree entries the plan installs and records, in manifest order.
std::vector<LogLine> RecordedTargetEntries(const InstallPlan& plan) {
  std::vector<LogLine> lines;
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (Has(e.flags, INST_IGNORE | INST_NOLOG | INST_SYSTEM | INST_FONT)) continue;
    if (Has(e.flags, INST_OPTIONAL) && plan.cdInstall) continue;
    if (Has(e.flags, INST_DIRECTORY))
      lines.push_back({2, TargetDirectory(plan, e)});
    else
      lines.push_back({1, TargetFile(plan, e)});
  }
  return lines;
}

std::string LinkPath(const MachineFolders& folders, const Shortcut& s) {
  return ShortcutGroup(folders) + "\\" + s.linkName + ".lnk";
}

// Checks that the section opens with the three links, newest first, and
// returns the number of lines they take.
size_t CheckLinkLines(CheckLog& log, const LogSection& section, const MachineFolders& folders) {
  const size_t count = sizeof SHORTCUTS / sizeof SHORTCUTS[0];
  if (!log.Expect(section.size() >= count, "the section holds the three shortcut lines"))
    return 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string expected = LinkPath(folders, SHORTCUTS[count - 1 - i]);
    log.Expect(section[i].kind == 1 && section[i].path == expected,
               "section line " + std::to_string(i + 1) + " is \"1 " + expected + "\", not \"" +
                   std::to_string(section[i].kind) + " " + section[i].path + "\"");
  }
  return count;
}

}  // namespace

bool PathExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

MachineFolders ReadMachineFolders() {
  MachineFolders folders;
  char buffer[MAX_PATH] = "";
  GetSystemDirectoryA(buffer, MAX_PATH);
  folders.system = buffer;
  folders.fonts = ReadStringValue(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, "Fonts");
  if (folders.fonts.empty()) {
    GetWindowsDirectoryA(buffer, MAX_PATH);
    folders.fonts = std::string(buffer) + "\\Fonts";
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  folders.programs = version.dwPlatformId == VER_PLATFORM_WIN32_NT
                         ? ReadStringValue(HKEY_LOCAL_MACHINE, SHELL_FOLDERS_KEY, "Common Programs")
                         : ReadStringValue(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, "Programs");
  return folders;
}

std::string ShortcutGroup(const MachineFolders& folders) {
  return folders.programs + "\\Nimbra Pagemint";
}

void CheckInstalledTree(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders) {
  FaultRun missing(log, "missing or wrong");
  FaultRun extra(log, "present that a CD install leaves out");
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (Has(e.flags, INST_IGNORE)) continue;
    const bool leftOut = Has(e.flags, INST_OPTIONAL) && plan.cdInstall;
    std::string where;
    if (Has(e.flags, INST_SYSTEM))
      where = folders.system + "\\" + e.name;
    else if (Has(e.flags, INST_FONT))
      where = folders.fonts + "\\" + e.name;
    else if (Has(e.flags, INST_DIRECTORY))
      where = TargetDirectory(plan, e);
    else
      where = TargetFile(plan, e);

    if (leftOut) {
      extra.Expect(!PathExists(where), "left out in a CD install, yet present: " + where);
    } else if (Has(e.flags, INST_DIRECTORY)) {
      missing.Expect(IsDirectory(where), "folder missing: " + where);
    } else if (Has(e.flags, INST_SYSTEM) && !Has(e.flags, INST_SELFREG)) {
      // A newer runtime library already there is kept, so only presence counts.
      missing.Expect(PathExists(where), "system file missing: " + where);
    } else {
      const long long expected = FileSize(SourceFile(plan, e));
      const long long actual = FileSize(where);
      missing.Expect(actual >= 0 && actual == expected,
                     "file " + where + " has " + std::to_string(actual) + " bytes, its source " +
                         std::to_string(expected));
    }
  }
}

void CheckTargetTreeGone(CheckLog& log, const InstallPlan& plan) {
  FaultRun left(log, "left behind by the undo");
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (Has(e.flags, INST_IGNORE | INST_SYSTEM | INST_FONT)) continue;
    const std::string where =
        Has(e.flags, INST_DIRECTORY) ? TargetDirectory(plan, e) : TargetFile(plan, e);
    left.Expect(!PathExists(where), "still there after the undo: " + where);
  }
  log.Expect(!PathExists(plan.targetRoot + "\\PM.UNI"), "no uninstall log after the undo");
}

void CheckSharedDllsRegistered(CheckLog& log, const MachineFolders& folders) {
  for (int i = 0; i < ManifestCount; ++i) {
    const ManifestEntry& e = InstallManifest[i];
    if (!Has(e.flags, INST_SELFREG)) continue;
    const std::string installed = folders.system + "\\" + e.name;
    log.Expect(PathExists(installed), "shared DLL in the system folder: " + installed);
    if (std::strcmp(e.name, "ComUmbracast.dll") == 0) continue;
    std::string base = e.name;
    base = base.substr(0, base.rfind('.'));
    const std::string key = std::string(TEST_DLL_KEY) + base;
    const std::string recorded = ReadStringValue(HKEY_CURRENT_USER, key.c_str(), nullptr);
    log.Expect(SameText(recorded, installed),
               "HKCU\\" + key + " names " + installed + ", it holds \"" + recorded + "\"");
  }

  const std::string server = ReadStringValue(HKEY_CLASSES_ROOT, COM_CLASS_KEY, nullptr);
  log.Expect(SameText(server, folders.system + "\\ComUmbracast.dll"),
             "CComUmbracast's InProcServer32 names the system folder's ComUmbracast.dll, "
             "it holds \"" + server + "\"");
  const ComponentCreation created = CreateComponent();
  log.Expect(SUCCEEDED(created.result) && created.gotObject,
             "CoCreateInstance(CComUmbracast) succeeds, it gave " + created.resultText);
}

ComponentCreation CreateComponent() {
  ComApartment com;
  ComPtr<IUnknown> object;
  ComponentCreation created;
  created.result =
      CoCreateInstance(CLSID_ComUmbracast, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid());
  created.gotObject = object.Get() != nullptr;
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(created.result));
  created.resultText = text;
  return created;
}

std::string ReadInstallDir() {
  return ReadStringValue(HKEY_CURRENT_USER, STARTUP_KEY, "InstallDir");
}

bool ReadUninstallLog(CheckLog& log, const std::string& targetRoot,
                      std::vector<LogSection>* sections) {
  sections->clear();
  const std::string path = targetRoot + "\\PM.UNI";
  std::ifstream file(path, std::ios::binary);
  if (!log.Expect(file.good(), "uninstall log " + path + " can be read")) return false;
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t start = 0;
  int lineNumber = 0;
  while (start < content.size()) {
    ++lineNumber;
    const size_t end = content.find("\r\n", start);
    if (!log.Expect(end != std::string::npos,
                    "line " + std::to_string(lineNumber) + " of PM.UNI ends in CR LF"))
      return false;
    const std::string line = content.substr(start, end - start);
    start = end + 2;
    if (line == LOG_HEADER) {
      sections->emplace_back();
      continue;
    }
    const bool wellFormed = !sections->empty() && line.size() > 2 && line[0] >= '1' &&
                            line[0] <= '4' && line[1] == ' ';
    if (!log.Expect(wellFormed, "line " + std::to_string(lineNumber) +
                                    " of PM.UNI is a header or \"<kind> <path>\": \"" + line + "\""))
      return false;
    sections->back().push_back({line[0] - '0', line.substr(2)});
  }
  return true;
}

void CheckFreshInstallSection(CheckLog& log, const LogSection& section, const InstallPlan& plan,
                              const MachineFolders& folders) {
  size_t at = CheckLinkLines(log, section, folders);
  // The group folder levels made for the links follow them.
  while (at < section.size() && section[at].kind == 2 &&
         ShortcutGroup(folders).compare(0, section[at].path.size(), section[at].path) == 0)
    ++at;

  std::vector<LogLine> target;
  for (; at < section.size(); ++at) {
    const LogLine& line = section[at];
    if (line.path.compare(0, plan.targetRoot.size(), plan.targetRoot) == 0) {
      target.push_back(line);
    } else {
      log.Expect(line.kind == 1 && line.path.compare(0, folders.system.size(), folders.system) == 0,
                 "a line outside the target is a system folder file: " + line.path);
    }
  }
  std::vector<LogLine> expected = RecordedTargetEntries(plan);
  log.Expect(target.size() == expected.size(),
             "the section records " + std::to_string(expected.size()) +
                 " target entries, it holds " + std::to_string(target.size()));
  FaultRun wrong(log, "recorded out of place");
  for (size_t i = 0; i < target.size() && i < expected.size(); ++i) {
    const LogLine& want = expected[expected.size() - 1 - i];
    wrong.Expect(target[i].kind == want.kind && target[i].path == want.path,
                 "target line " + std::to_string(i + 1) + " is \"" + std::to_string(want.kind) +
                     " " + want.path + "\", not \"" + std::to_string(target[i].kind) + " " +
                     target[i].path + "\"");
  }
}

void CheckRepeatInstallSection(CheckLog& log, const LogSection& section,
                               const MachineFolders& folders) {
  const size_t links = CheckLinkLines(log, section, folders);
  log.Expect(section.size() == links,
             "an install over a complete one records only the links; the section has " +
                 std::to_string(section.size()) + " lines");
}

void CheckShortcuts(CheckLog& log, const MachineFolders& folders, const std::string& targetRoot) {
  ComApartment com;
  for (const Shortcut& s : SHORTCUTS) {
    const std::string link = LinkPath(folders, s);
    if (!log.Expect(PathExists(link), "shortcut " + link + " exists")) continue;
    const std::string target = ShortcutTarget(link);
    const std::string expected = targetRoot + "\\" + s.fileName;
    log.Expect(SameText(target, expected),
               "shortcut " + link + " points at " + expected + ", it points at \"" + target + "\"");
  }
}

std::string ShortcutTarget(const std::string& link) {
  ComPtr<IShellLinkA> shellLink;
  ComPtr<IPersistFile> persist;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
  char target[MAX_PATH] = "";
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 shellLink.OutVoid())) &&
      SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, persist.OutVoid())) &&
      SUCCEEDED(persist->Load(wide, STGM_READ)))
    shellLink->GetPath(target, MAX_PATH, nullptr, 0);
  return target;
}
