// System service: version, system folders, fonts (KERNEL32, GDI32, USER32).
#pragma once
#include <cstdint>
// Member names such as CopyFile keep their ANSI forms on Windows.
#include "platform/windows_types.h"

namespace platform {

// GetVersionExA's answer.
struct SystemVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t platformId = 0;  // 0 Win32s, 1 Windows 95/98, 2 Windows NT
};

inline constexpr std::uint32_t PLATFORM_WIN32S = 0;
inline constexpr std::uint32_t PLATFORM_WINDOWS = 1;
inline constexpr std::uint32_t PLATFORM_NT = 2;

class System {
 public:
  virtual ~System() = default;
  virtual bool GetVersion(SystemVersion* version) = 0;
  // GetSystemDirectoryA / GetWindowsDirectoryA / GetTempPathA: the length
  // copied, or the size needed (terminator included) when it does not fit;
  // 0 on failure. The temporary folder ends in a separator.
  virtual std::uint32_t GetSystemDirectory(char* buffer, std::uint32_t size) = 0;
  virtual std::uint32_t GetWindowsDirectory(char* buffer, std::uint32_t size) = 0;
  virtual std::uint32_t GetTempDirectory(char* buffer, std::uint32_t size) = 0;
  // RemoveFontResourceA.
  virtual bool RemoveFontResource(const char* path) = 0;
  // SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0).
  virtual void BroadcastFontChange() = 0;
  // MoveFileExA(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT): the file, or the
  // folder if it is empty by then, is deleted when Windows NT next starts.
  // Fails on Windows 95 and 98, which do not have it.
  virtual bool DeleteAtRestart(const char* path) = 0;
  // GetShortPathNameA: the 8.3 form of an existing path; the length copied,
  // or the size needed when it does not fit; 0 on failure.
  virtual std::uint32_t GetShortPath(const char* path, char* buffer, std::uint32_t size) = 0;
  // GetCommandLineA: the program's command line as Windows gives it, the
  // program's name first.
  virtual const char* CommandLine() = 0;
};

}  // namespace platform
