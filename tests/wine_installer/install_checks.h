// What an install through the wizard must have left on the machine, checked
// against the compiled-in manifest: the tree, the system and fonts folders,
// the registry, the uninstall log and the shortcuts.
#pragma once
#include <string>
#include <vector>

#include "installer/engine/install_manifest.h"
#include "tests/wine_installer/check_log.h"

// The folders outside the target tree that the installer writes to.
struct MachineFolders {
  std::string system;
  std::string fonts;
  std::string programs;  // the start menu's Programs folder the installer uses
};
MachineFolders ReadMachineFolders();

// One install as the driver asked for it.
struct InstallPlan {
  std::string sourceRoot;  // the folder of the installer program
  std::string targetRoot;
  bool cdInstall = false;  // the optional templates stay on the CD
};

// Every entry of the manifest where the plan puts it, with the size of its
// source; optional entries absent in a CD install.
void CheckInstalledTree(CheckLog& log, const InstallPlan& plan, const MachineFolders& folders);
// Nothing of the manifest's target tree is there (after an undo).
void CheckTargetTreeGone(CheckLog& log, const InstallPlan& plan);

// The shared DLLs of the manifest are in the system folder and registered:
// the test DLLs' keys name their installed path, ComUmbracast's class names
// it and can be created through COM.
void CheckSharedDllsRegistered(CheckLog& log, const MachineFolders& folders);

// ComUmbracast created through COM (in an apartment of its own) and let go
// again: what CoCreateInstance answered, also as text ("0x80040154").
struct ComponentCreation {
  long result = 0;  // the HRESULT
  bool gotObject = false;
  std::string resultText;
};
ComponentCreation CreateComponent();

// The stored target folder, "" when there is none.
std::string ReadInstallDir();

// One line of "PM.UNI".
struct LogLine {
  int kind = 0;
  std::string path;
};
using LogSection = std::vector<LogLine>;
// Reads targetRoot\PM.UNI into its sections; false (with the reason
// logged) when it is missing or a line is malformed.
bool ReadUninstallLog(CheckLog& log, const std::string& targetRoot, std::vector<LogSection>* sections);

// The section of an install into a target that held nothing of the product:
// the three links first, then only group folder levels and system folder
// files, and the manifest's target entries, newest first, exactly.
void CheckFreshInstallSection(CheckLog& log, const LogSection& section, const InstallPlan& plan,
                              const MachineFolders& folders);
// The section of an install over a complete earlier one: the three links only.
void CheckRepeatInstallSection(CheckLog& log, const LogSection& section,
                               const MachineFolders& folders);

// The three links in the group "Nimbra Pagemint", each pointing at its
// program in the target folder.
void CheckShortcuts(CheckLog& log, const MachineFolders& folders, const std::string& targetRoot);
// The program a shortcut file points at, "" when it cannot be read. Needs
// COM on the calling thread.
std::string ShortcutTarget(const std::string& link);
// The group folder of the shortcuts.
std::string ShortcutGroup(const MachineFolders& folders);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
