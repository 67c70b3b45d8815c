#include "tests/wine_installer/installer_process.h"

#include <cstdio>
#include <vector>

InstallerProcess::~InstallerProcess() {
  if (m_process.Valid() && WaitForSingleObject(m_process.Get(), 0) != WAIT_OBJECT_0) {
    TerminateProcess(m_process.Get(), 1);
    WaitForSingleObject(m_process.Get(), 5000);
  }
}

bool InstallerProcess::Start(const std::string& exe) {
  const std::string folder = exe.substr(0, exe.find_last_of("\\/"));
  std::vector<char> commandLine(exe.begin(), exe.end());
  commandLine.insert(commandLine.begin(), '"');
  commandLine.push_back('"');
  commandLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info)) {
    std::printf("FAIL: cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
    return false;
  }
  UniqueHandle thread(info.hThread);
  m_process.Reset(info.hProcess);
  m_id = info.dwProcessId;
  // The first page needs the program's message loop.
  WaitForInputIdle(info.hProcess, 10000);
  return true;
}

bool InstallerProcess::WaitForEnd(DWORD milliseconds) {
  if (WaitForSingleObject(m_process.Get(), milliseconds) == WAIT_OBJECT_0) return true;
  TerminateProcess(m_process.Get(), 1);
  WaitForSingleObject(m_process.Get(), 5000);
  return false;
}

DWORD InstallerProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(m_process.Get(), &code);
  return code;
}
