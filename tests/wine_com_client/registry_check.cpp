#include "tests/wine_com_client/registry_check.h"

#include <cstring>

#include "platform/registry.h"
#include "platform/win32/registry_win32.h"

using namespace platform;

namespace {

constexpr const char* kClassKey = "CLSID\\{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}";
constexpr const char* kClassId = "{326F6DB1-7B82-11D1-ACBF-0020AFE14B7D}";

struct CExpectedValue {
  std::string key;  // below HKEY_CLASSES_ROOT
  const char* name; // null: the default value
  std::string text;
};

// A string value as stored: its bytes must be the text and one zero byte.
void CheckValue(CClientChecks& checks, Registry& registry, const CExpectedValue& expected) {
  const std::string where = "HKCR\\" + expected.key + " [" + (expected.name ? expected.name : "@") + "]";
  CRegistryKey key(registry);
  const long opened = key.Open(REG_ROOT_CLASSES, expected.key.c_str(), RegAccess::Read);
  if (!checks.Check(opened == 0, where + ": key cannot be opened, error " + std::to_string(opened))) return;
  char data[600];
  std::uint32_t size = sizeof data;
  std::uint32_t type = 0;
  const long read = registry.QueryValue(key.Get(), expected.name, &type, data, &size);
  if (!checks.Check(read == 0, where + ": value cannot be read, error " + std::to_string(read))) return;
  checks.Check(type == REG_TYPE_SZ, where + ": type " + std::to_string(type) + " is not REG_SZ");
  checks.Check(size == expected.text.size() + 1 && data[size - 1] == '\0',
               where + ": " + std::to_string(size) + " bytes, not the text and its terminating zero");
  checks.CheckEqual(expected.text, std::string(data, size != 0 ? size - 1 : 0), where);
}

}  // namespace

void CheckRegistered(CClientChecks& checks, const char* modulePath) {
  win32::CWin32Registry registry;
  const std::string classKey = kClassKey;
  const CExpectedValue values[] = {
      {"CComUmbracast.1", nullptr, ""},
      {"CComUmbracast.1\\CLSID", nullptr, kClassId},
      {"CComUmbracast", nullptr, ""},
      {"CComUmbracast\\CLSID", nullptr, kClassId},
      {classKey, nullptr, ""},
      {classKey + "\\ProgID", nullptr, "CComUmbracast.1"},
      {classKey + "\\VersionIndependentProgID", nullptr, "CComUmbracast"},
      {classKey + "\\InprocServer32", nullptr, modulePath},
      {classKey + "\\InprocServer32", "ThreadingModel", "both"},
  };
  for (const CExpectedValue& value : values) CheckValue(checks, registry, value);
}

void CheckUnregistered(CClientChecks& checks) {
  win32::CWin32Registry registry;
  for (const char* gone : {"CComUmbracast.1", "CComUmbracast", kClassKey}) {
    CRegistryKey key(registry);
    const long result = key.Open(REG_ROOT_CLASSES, gone, RegAccess::Read);
    checks.Check(result == REG_ERROR_FILE_NOT_FOUND,
                 std::string("HKCR\\") + gone + " is still there (open gave " + std::to_string(result) + ")");
  }
  CRegistryKey clsid(registry);
  checks.Check(clsid.Open(REG_ROOT_CLASSES, "CLSID", RegAccess::Read) == 0, "HKCR\\CLSID itself must stay");
}
