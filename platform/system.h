// System service: version, system folders, fonts (KERNEL32, GDI32, USER32).
#pragma once
#include <cstdint>

namespace platform {

// GetVersionExA's answer.
struct SystemVersion {
  std::uint32_t major = 0;
  std::uint32_t platformId = 0;  // 0 Win32s, 1 Windows 95/98, 2 Windows NT
};

class System {
 public:
  virtual ~System() = default;
  virtual bool GetVersion(SystemVersion* version) = 0;
  // GetSystemDirectoryA / GetWindowsDirectoryA: the length copied, or the
  // size needed (terminator included) when it does not fit; 0 on failure.
  virtual std::uint32_t GetSystemDirectory(char* buffer, std::uint32_t size) = 0;
  virtual std::uint32_t GetWindowsDirectory(char* buffer, std::uint32_t size) = 0;
  // RemoveFontResourceA.
  virtual bool RemoveFontResource(const char* path) = 0;
  // SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0).
  virtual void BroadcastFontChange() = 0;
};

}  // namespace platform
