// One run of CdSetup.exe or NetSetup.exe, started from its own folder. The
// process is ended by force if it is still running when the run object goes.
#pragma once
#include <windows.h>

#include <string>

#include "tests/wine_installer/win_handles.h"

class InstallerProcess {
 public:
  InstallerProcess() = default;
  InstallerProcess(const InstallerProcess&) = delete;
  InstallerProcess& operator=(const InstallerProcess&) = delete;
  ~InstallerProcess();

  // Starts the program at the Windows path exe with its folder as the
  // current folder. False when it cannot be started.
  bool Start(const std::string& exe);
  // Waits for the end; false (after ending it by force) when it outlives
  // the wait.
  bool WaitForEnd(DWORD milliseconds);

  DWORD Id() const { return m_id; }
  HANDLE Handle() const { return m_process.Get(); }
  DWORD ExitCode() const;

 private:
  UniqueHandle m_process;
  DWORD m_id = 0;
};
