#include "platform/sim/sim_system.h"

#include <cstring>

namespace platform::sim {

using Lock = std::lock_guard<std::mutex>;

CSimSystem::CSimSystem()
    : m_systemDirectory("C:\\WINDOWS\\SYSTEM"),
      m_windowsDirectory("C:\\WINDOWS"),
      m_tempDirectory("C:\\WINDOWS\\TEMP\\") {
  m_version.major = 4;
  m_version.minor = 10;
  m_version.platformId = PLATFORM_WINDOWS;
}

std::string CSimSystem::Key(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// As GetSystemDirectoryA: the length copied, or the size needed when it does not fit.
std::uint32_t CSimSystem::CopyOut(const std::string& text, char* buffer, std::uint32_t size) {
  if (text.empty()) return 0;
  const std::uint32_t length = static_cast<std::uint32_t>(text.size());
  if (length + 1 > size) return length + 1;
  std::memcpy(buffer, text.c_str(), length + 1);
  return length;
}

bool CSimSystem::GetVersion(SystemVersion* version) {
  Lock lock(m_mutex);
  if (m_versionFails || !version) return false;
  *version = m_version;
  return true;
}

std::uint32_t CSimSystem::GetSystemDirectory(char* buffer, std::uint32_t size) {
  Lock lock(m_mutex);
  return CopyOut(m_systemDirectory, buffer, size);
}

std::uint32_t CSimSystem::GetWindowsDirectory(char* buffer, std::uint32_t size) {
  Lock lock(m_mutex);
  return CopyOut(m_windowsDirectory, buffer, size);
}

std::uint32_t CSimSystem::GetTempDirectory(char* buffer, std::uint32_t size) {
  Lock lock(m_mutex);
  return CopyOut(m_tempDirectory, buffer, size);
}

bool CSimSystem::RemoveFontResource(const char* path) {
  Lock lock(m_mutex);
  if (!path) return false;
  m_fontRemovals.push_back(path);
  return m_fonts.erase(Key(path)) != 0;
}

void CSimSystem::BroadcastFontChange() {
  Lock lock(m_mutex);
  ++m_broadcasts;
}

void CSimSystem::SetVersion(const SystemVersion& version) {
  Lock lock(m_mutex);
  m_version = version;
}

void CSimSystem::FailVersion(bool fail) {
  Lock lock(m_mutex);
  m_versionFails = fail;
}

void CSimSystem::SetSystemDirectory(const std::string& path) {
  Lock lock(m_mutex);
  m_systemDirectory = path;
}

void CSimSystem::SetWindowsDirectory(const std::string& path) {
  Lock lock(m_mutex);
  m_windowsDirectory = path;
}

void CSimSystem::SetTempDirectory(const std::string& path) {
  Lock lock(m_mutex);
  m_tempDirectory = path;
}

void CSimSystem::AddFontResource(const std::string& path) {
  Lock lock(m_mutex);
  m_fonts.insert(Key(path));
}

bool CSimSystem::HasFontResource(const std::string& path) const {
  Lock lock(m_mutex);
  return m_fonts.count(Key(path)) != 0;
}

std::vector<std::string> CSimSystem::FontRemovals() const {
  Lock lock(m_mutex);
  return m_fontRemovals;
}

int CSimSystem::FontChangeBroadcasts() const {
  Lock lock(m_mutex);
  return m_broadcasts;
}

bool CSimSystem::DeleteAtRestart(const char* path) {
  Lock lock(m_mutex);
  if (!path || m_version.platformId != PLATFORM_NT) return false;
  m_restartDeletions.push_back(path);
  return true;
}

std::uint32_t CSimSystem::GetShortPath(const char* path, char* buffer, std::uint32_t size) {
  Lock lock(m_mutex);
  if (!path) return 0;
  auto found = m_shortPaths.find(Key(path));
  return CopyOut(found != m_shortPaths.end() ? found->second : std::string(path), buffer, size);
}

const char* CSimSystem::CommandLine() {
  Lock lock(m_mutex);
  return m_commandLine.c_str();
}

void CSimSystem::SetCommandLine(const std::string& commandLine) {
  Lock lock(m_mutex);
  m_commandLine = commandLine;
}

std::vector<std::string> CSimSystem::TakeRestartDeletions() {
  Lock lock(m_mutex);
  std::vector<std::string> taken;
  taken.swap(m_restartDeletions);
  return taken;
}

void CSimSystem::SetShortPath(const std::string& path, const std::string& shortPath) {
  Lock lock(m_mutex);
  m_shortPaths[Key(path)] = shortPath;
}

}  // namespace platform::sim
