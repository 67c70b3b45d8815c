// The simulated system service: the version GetVersionExA answers, the
// Windows, system and temporary folders as texts a test sets, and the font
// resources that RemoveFontResourceA can remove.
#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform::sim {

class CSimSystem : public System {
 public:
  // Windows 98 (4.10, platform 1) in C:\WINDOWS.
  CSimSystem();

  bool GetVersion(SystemVersion* version) override;
  std::uint32_t GetSystemDirectory(char* buffer, std::uint32_t size) override;
  std::uint32_t GetWindowsDirectory(char* buffer, std::uint32_t size) override;
  std::uint32_t GetTempDirectory(char* buffer, std::uint32_t size) override;
  bool RemoveFontResource(const char* path) override;
  void BroadcastFontChange() override;
  // Recorded, on an NT machine only; Windows 95 and 98 refuse it.
  bool DeleteAtRestart(const char* path) override;
  // The short form a test set for the path, else the path itself (a volume
  // whose names are all 8.3 names).
  std::uint32_t GetShortPath(const char* path, char* buffer, std::uint32_t size) override;
  const char* CommandLine() override;

  // Test controls.
  virtual void SetVersion(const SystemVersion& version);
  // GetVersion fails.
  virtual void FailVersion(bool fail);
  // The folder texts; an empty text makes the call fail (0).
  virtual void SetSystemDirectory(const std::string& path);
  virtual void SetWindowsDirectory(const std::string& path);
  virtual void SetTempDirectory(const std::string& path);
  // A font resource that RemoveFontResource can remove (paths compare
  // without regard to case, "/" and "\" alike).
  virtual void AddFontResource(const std::string& path);
  virtual bool HasFontResource(const std::string& path) const;
  // Every path RemoveFontResource was called with, in order.
  virtual std::vector<std::string> FontRemovals() const;
  virtual int FontChangeBroadcasts() const;
  // The paths DeleteAtRestart recorded, in order; taken out by the test's
  // restart.
  virtual std::vector<std::string> TakeRestartDeletions();
  virtual void SetShortPath(const std::string& path, const std::string& shortPath);
  // What CommandLine gives; "UnInstall.exe" until set.
  virtual void SetCommandLine(const std::string& commandLine);

 private:
  static std::string Key(const std::string& path);
  static std::uint32_t CopyOut(const std::string& text, char* buffer, std::uint32_t size);

  mutable std::mutex m_mutex;
  SystemVersion m_version;
  bool m_versionFails = false;
  std::string m_systemDirectory;
  std::string m_windowsDirectory;
  std::string m_tempDirectory;
  std::set<std::string> m_fonts;
  std::vector<std::string> m_fontRemovals;
  int m_broadcasts = 0;
  std::vector<std::string> m_restartDeletions;
  std::map<std::string, std::string> m_shortPaths;
  std::string m_commandLine = "UnInstall.exe";
};

}  // namespace platform::sim
