// The Win32 backends of one program, made together and installed as the
// process's platform for as long as this object lives. A program's entry
// point makes one before anything reaches platform::Current().
#pragma once
#include "platform/modules.h"
#include "platform/platform.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/modules_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/system_win32.h"
#include "platform/win32/ui_win32.h"

namespace platform::win32 {

class CWin32Platform {
 public:
  // Dialog templates are loaded from the running program's module.
  CWin32Platform();
  // Puts back the services that were installed before.
  ~CWin32Platform();
  CWin32Platform(const CWin32Platform&) = delete;
  CWin32Platform& operator=(const CWin32Platform&) = delete;

  // The running program's module, where its templates and strings live.
  ModuleHandle ProgramModule() const { return m_module; }

 private:
  ModuleHandle m_module;
  CWin32FileSystem m_files;
  CWin32Registry m_registry;
  CWin32Modules m_modules;
  CWin32System m_system;
  CWin32Ui m_ui;
  CWin32Shell m_shell;
  Services m_previous;
};

}  // namespace platform::win32
