#include "shadow/component/server/registration_table.h"

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/registry.h"
#include "shadow/component/server/key_tree.h"

using namespace platform;

namespace {

// Description, path and class-id text, read once per walk.
struct CRegistrationTexts {
  char description[256] = "";
  char modulePath[260] = "";
  char classId[CLASS_ID_TEXT_SIZE] = "";

  const char* Text(const CRegistrationString& text) const {
    switch (text.source) {
      case RegistrationText::Literal: return text.literal;
      case RegistrationText::Description: return description;
      case RegistrationText::ClassId: return classId;
      case RegistrationText::ModulePath: return modulePath;
      case RegistrationText::None: break;
    }
    return nullptr;
  }
};

// A string value with its terminating zero byte; a failure is not reported.
void SetText(Registry& registry, RegKey key, const char* name, const char* text) {
  if (text == nullptr) return;
  registry.SetValue(key, name, REG_TYPE_SZ, text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

}  // namespace

HRESULT WriteRegistration(const CRegistrationTable& table, const CLSID& classId, ModuleHandle instance) {
  Registry& registry = *Current().registry;
  Modules& modules = *Current().modules;
  CRegistrationTexts texts;
  modules.LoadString(instance, 0, texts.description, sizeof texts.description);
  modules.GetModulePath(instance, texts.modulePath, sizeof texts.modulePath);
  // A key named by an unformed text would be garbage in the registry.
  if (!modules.FormatClassId(classId, texts.classId, sizeof texts.classId)) return E_OUTOFMEMORY;

  // Every row's key stays open until the walk ends, for the rows below it.
  std::vector<CRegistryKey> keys;
  keys.reserve(table.count);
  for (std::size_t i = 0; i < table.count; ++i) {
    const CRegistrationRow& row = table.rows[i];
    const RegKey parent = row.parent == REGISTRATION_ROOT ? REG_ROOT_CLASSES : keys[row.parent].Get();
    keys.emplace_back(registry);
    CRegistryKey& key = keys.back();
    const char* name = texts.Text(row.key);
    const long error = row.openOnly ? key.Open(parent, name, RegAccess::All) : key.Create(parent, name);
    if (error != 0) return HResultFromSystemError(static_cast<unsigned long>(error));
    SetText(registry, key.Get(), nullptr, texts.Text(row.defaultValue));
    if (row.valueName != nullptr) SetText(registry, key.Get(), row.valueName, texts.Text(row.namedValue));
  }
  return S_OK;
}

void EraseRegistration(const CRegistrationTable& table, const CLSID& classId) {
  Registry& registry = *Current().registry;
  CRegistrationTexts texts;
  if (!Current().modules->FormatClassId(classId, texts.classId, sizeof texts.classId)) return;

  for (std::size_t i = 0; i < table.count; ++i) {
    const CRegistrationRow& row = table.rows[i];
    if (row.openOnly) continue;
    if (row.parent == REGISTRATION_ROOT) {
      DeleteKeyTree(REG_ROOT_CLASSES, texts.Text(row.key));
      continue;
    }
    const CRegistrationRow& parentRow = table.rows[row.parent];
    // Keys below a created key go with it; a top key below an opened key
    // (such as "CLSID") needs that key opened first.
    if (!parentRow.openOnly || parentRow.parent != REGISTRATION_ROOT) continue;
    CRegistryKey parent(registry);
    if (parent.Open(REG_ROOT_CLASSES, texts.Text(parentRow.key), RegAccess::All) == 0)
      DeleteKeyTree(parent.Get(), texts.Text(row.key));
  }
}
