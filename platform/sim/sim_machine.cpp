#include "platform/sim/sim_machine.h"

namespace platform::sim {

CSimMachine::CSimMachine() : shell(files) {
  for (const char* folder : {kSystemFolder, kFontsFolder, "C:\\WINDOWS\\TEMP",
                             kUserProgramsFolder, kCommonProgramsFolder})
    files.MakeFolders(folder);
  SetShellFolder(REG_ROOT_CURRENT_USER, "Fonts", kFontsFolder);
  SetShellFolder(REG_ROOT_CURRENT_USER, "Programs", kUserProgramsFolder);
  SetShellFolder(REG_ROOT_LOCAL_MACHINE, "Common Programs", kCommonProgramsFolder);
  m_previous = Install(Services{});
  Publish();
}

CSimMachine::~CSimMachine() { Install(m_previous); }

void CSimMachine::Publish() {
  Services services;
  services.files = &files;
  services.registry = &registry;
  services.modules = &modules;
  services.system = &system;
  services.ui = m_ui;
  services.shell = &shell;
  Install(services);
}

void CSimMachine::SetUi(Ui* ui) {
  m_ui = ui;
  Publish();
}

void CSimMachine::MakeWindowsNT() {
  SystemVersion version;
  version.major = 4;
  version.minor = 0;
  version.platformId = PLATFORM_NT;
  system.SetVersion(version);
}

void CSimMachine::SetShellFolder(RegKey root, const std::string& valueName,
                                 const std::string& path) {
  RegKey key = 0;
  if (registry.CreateKey(root, kShellFoldersKey, &key) != 0) return;
  registry.SetValue(key, valueName.c_str(), REG_TYPE_SZ, path.c_str(),
                    static_cast<std::uint32_t>(path.size() + 1));
  registry.CloseKey(key);
}

MachineSnapshot CSimMachine::Snapshot() const {
  return MachineSnapshot{files.Snapshot(), registry.Snapshot()};
}

}  // namespace platform::sim
