#include "platform/win32/win32_platform.h"

namespace platform::win32 {

CWin32Platform::CWin32Platform() : m_module(RunningProgramModule()), m_ui(m_module) {
  Services services;
  services.files = &m_files;
  services.registry = &m_registry;
  services.modules = &m_modules;
  services.system = &m_system;
  services.ui = &m_ui;
  services.shell = &m_shell;
  m_previous = Install(services);
}

CWin32Platform::~CWin32Platform() { Install(m_previous); }

}  // namespace platform::win32
