#include "shadow/component/server/server_test_machine.h"

using namespace platform;

ModuleHandle CServerTestMachine::Instance() {
  static int module;
  return &module;
}

const char* CServerTestMachine::ModulePath() { return "C:\\WINDOWS\\SYSTEM32\\ComUmbracast.dll"; }

CServerTestMachine::CServerTestMachine() {
  m_modules.SetModulePath(Instance(), ModulePath());
  RegKey key = 0;
  m_registry.CreateKey(REG_ROOT_CLASSES, "CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32", &key);
  m_registry.SetValue(key, nullptr, REG_TYPE_SZ, "other.dll", 10);
  m_registry.CloseKey(key);
  Services services;
  services.registry = &m_registry;
  services.modules = &m_modules;
  m_previous = Install(services);
}

CServerTestMachine::~CServerTestMachine() { Install(m_previous); }
