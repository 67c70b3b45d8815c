#include "tools/install_benchmark/timed_copy.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tools/install_benchmark/bench_clock.h"

double TimeXcopy(const std::string& source, const std::string& destination) {
  const std::string command = "xcopy.exe /e /i /q \"" + source + "\" \"" + destination + "\"";
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // xcopy's own file count goes nowhere, so that its console output costs
  // the same whatever reads the benchmark's.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  PROCESS_INFORMATION info{};
  const double started = NowMs();
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    std::printf("FAIL: cannot start %s (error %lu)\n", command.c_str(), GetLastError());
    CloseHandle(nul);
    return -1;
  }
  // The whole benchmark runs under a timeout too; this bounds one copy.
  if (WaitForSingleObject(info.hProcess, 300000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  const double took = NowMs() - started;
  DWORD code = 1;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  CloseHandle(nul);
  if (code != 0) std::printf("FAIL: %s ended with %lu\n", command.c_str(), code);
  return code == 0 ? took : -1;
}
