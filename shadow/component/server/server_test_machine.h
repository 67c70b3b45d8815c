// The simulated machine the server tests run on: a registry that holds
// HKEY_CLASSES_ROOT\CLSID and one foreign class, as any Windows does, and
// the library's module with its path. Installed as the platform for the
// test's duration.
#pragma once
#include "platform/platform.h"
#include "platform/sim/sim_modules.h"
#include "platform/sim/sim_registry.h"

class CServerTestMachine {
 public:
  // The module handle the server is attached with, and its file's path.
  static platform::ModuleHandle Instance();
  static const char* ModulePath();

  CServerTestMachine();
  virtual ~CServerTestMachine();
  CServerTestMachine(const CServerTestMachine&) = delete;
  CServerTestMachine& operator=(const CServerTestMachine&) = delete;

  platform::sim::CSimRegistry m_registry;
  platform::sim::CSimModules m_modules;

 private:
  platform::Services m_previous;
};
