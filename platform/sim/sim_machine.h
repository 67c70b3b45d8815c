// A whole simulated Windows machine for a test fixture: the file system,
// registry, modules, system and shell, installed as the process's platform
// for the machine's lifetime (the previous services come back afterwards).
// It starts as a Windows 98 machine with C:\WINDOWS, its SYSTEM, FONTS and
// TEMP folders, the per-user and all-users start-menu Programs folders, and
// the Shell Folders values that name them.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_modules.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_system.h"

namespace platform::sim {

// Everything the machine holds, for before/after comparisons.
struct MachineSnapshot {
  FileSystemSnapshot files;
  std::vector<std::string> registry;
  bool operator==(const MachineSnapshot& o) const {
    return files == o.files && registry == o.registry;
  }
  bool operator!=(const MachineSnapshot& o) const { return !(*this == o); }
};

class CSimMachine {
 public:
  // The folders and Shell Folders values of a fresh machine.
  static constexpr const char* kWindowsFolder = "C:\\WINDOWS";
  static constexpr const char* kSystemFolder = "C:\\WINDOWS\\SYSTEM";
  static constexpr const char* kFontsFolder = "C:\\WINDOWS\\FONTS";
  static constexpr const char* kUserProgramsFolder = "C:\\WINDOWS\\Start Menu\\Programs";
  static constexpr const char* kCommonProgramsFolder =
      "C:\\WINDOWS\\All Users\\Start Menu\\Programs";
  static constexpr const char* kShellFoldersKey =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

  CSimMachine();
  ~CSimMachine();
  CSimMachine(const CSimMachine&) = delete;
  CSimMachine& operator=(const CSimMachine&) = delete;

  CSimFileSystem files;
  CSimRegistry registry;
  CSimModules modules;
  CSimSystem system;
  CSimShell shell;

  // The user-interface service (none until a test sets one).
  void SetUi(Ui* ui);
  Ui* ui() const { return m_ui; }

  // Makes the machine an NT one (platform 2, version 4.0).
  void MakeWindowsNT();
  // Sets a text value of the Shell Folders key under root.
  void SetShellFolder(RegKey root, const std::string& valueName, const std::string& path);

  MachineSnapshot Snapshot() const;

 private:
  void Publish();

  Ui* m_ui = nullptr;
  Services m_previous;
};

}  // namespace platform::sim
