// The Win32 system service: version, folders and fonts.
#pragma once
#include "platform/system.h"

namespace platform::win32 {

class CWin32System : public System {
 public:
  bool GetVersion(SystemVersion* version) override;
  std::uint32_t GetSystemDirectory(char* buffer, std::uint32_t size) override;
  std::uint32_t GetWindowsDirectory(char* buffer, std::uint32_t size) override;
  std::uint32_t GetTempDirectory(char* buffer, std::uint32_t size) override;
  bool RemoveFontResource(const char* path) override;
  void BroadcastFontChange() override;
  bool DeleteAtRestart(const char* path) override;
  std::uint32_t GetShortPath(const char* path, char* buffer, std::uint32_t size) override;
  const char* CommandLine() override;
};

}  // namespace platform::win32
