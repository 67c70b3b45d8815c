// The Win32 shell service: ShellExecuteA, the folder picker, and the shell
// link object through COM.
#pragma once
#include "platform/shell.h"

namespace platform::win32 {

class CWin32Shell : public Shell {
 public:
  void Execute(Window owner, const char* verb, const char* file, const char* parameters,
               const char* directory, int show) override;
  ShellItem PickFolder(Window owner, const char* title) override;
  bool ItemToPath(ShellItem item, char* buffer) override;
  void ReleaseItem(ShellItem item) override;
  HRESULT InitializeCom() override;
  void UninitializeCom() override;
  HRESULT CreateLink(ShellLink* link) override;
  HRESULT SetLinkPath(ShellLink link, const char* targetPath) override;
  HRESULT QueryPersistFile(ShellLink link, PersistFile* persist) override;
  int ToWide(const char* text, std::uint16_t* buffer, int size) override;
  HRESULT SavePersistFile(PersistFile persist, const std::uint16_t* path) override;
  HRESULT LoadPersistFile(PersistFile persist, const std::uint16_t* path) override;
  HRESULT GetLinkPath(ShellLink link, char* buffer, int size) override;
  void ReleasePersistFile(PersistFile persist) override;
  void ReleaseLink(ShellLink link) override;
};

}  // namespace platform::win32
