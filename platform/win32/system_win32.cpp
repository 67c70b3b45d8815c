#include "platform/win32/system_win32.h"

#include <windows.h>

namespace platform::win32 {

bool CWin32System::GetVersion(SystemVersion* version) {
  if (!version) return false;
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return false;
  version->major = info.dwMajorVersion;
  version->minor = info.dwMinorVersion;
  version->platformId = info.dwPlatformId;
  return true;
}

std::uint32_t CWin32System::GetSystemDirectory(char* buffer, std::uint32_t size) {
  return ::GetSystemDirectoryA(buffer, size);
}

std::uint32_t CWin32System::GetWindowsDirectory(char* buffer, std::uint32_t size) {
  return ::GetWindowsDirectoryA(buffer, size);
}

std::uint32_t CWin32System::GetTempDirectory(char* buffer, std::uint32_t size) {
  return GetTempPathA(size, buffer);
}

bool CWin32System::RemoveFontResource(const char* path) {
  return ::RemoveFontResourceA(path) != FALSE;
}

void CWin32System::BroadcastFontChange() { SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); }

bool CWin32System::DeleteAtRestart(const char* path) {
  // Windows 95 and 98 do not implement MoveFileExA; looked up here so that
  // no file that links this backend needs it in order to load.
  typedef BOOL(WINAPI * MoveFileExFunction)(LPCSTR, LPCSTR, DWORD);
  HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
  MoveFileExFunction moveFile =
      kernel ? reinterpret_cast<MoveFileExFunction>(reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExA")))
             : nullptr;
  return moveFile != nullptr && moveFile(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

std::uint32_t CWin32System::GetShortPath(const char* path, char* buffer, std::uint32_t size) {
  return GetShortPathNameA(path, buffer, size);
}

const char* CWin32System::CommandLine() { return GetCommandLineA(); }

}  // namespace platform::win32
