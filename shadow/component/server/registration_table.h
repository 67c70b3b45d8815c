// A class's registry entries as data: the keys under HKEY_CLASSES_ROOT in
// the order they are written, each with its default value and at most one
// named value. Registration walks the rows top to bottom; unregistration
// deletes, with everything below them, the keys the rows create at the top
// (those directly under the root or under a key that is only opened).
#pragma once
#include <cstddef>

#include "platform/com_types.h"
#include "platform/modules.h"

// Where a row's key name or value text comes from.
enum class RegistrationText {
  None,         // no value
  Literal,      // the row's own text
  Description,  // the class description (string resource 0 of the library)
  ClassId,      // the class identifier as text, "{...}"
  ModulePath,   // the full path of the library file
};

struct CRegistrationString {
  RegistrationText source;
  const char* literal;
};

// The row's key lies directly under HKEY_CLASSES_ROOT.
inline constexpr int REGISTRATION_ROOT = -1;

struct CRegistrationRow {
  int parent;               // an earlier row's index, or REGISTRATION_ROOT
  bool openOnly;            // open an existing key (e.g. "CLSID") instead of creating it
  CRegistrationString key;  // the key's name
  CRegistrationString defaultValue;
  const char* valueName;    // a named value, or null for none
  CRegistrationString namedValue;
};

struct CRegistrationTable {
  const CRegistrationRow* rows;
  std::size_t count;
};

// Writes every row: the first failed key creation or opening ends it with
// that system error as HRESULT. Values that cannot be set are not reported;
// what was written before a failure stays.
HRESULT WriteRegistration(const CRegistrationTable& table, const CLSID& classId,
                          platform::ModuleHandle instance);
// Deletes the table's top keys with everything below them; every failure,
// a missing key among them, is ignored.
void EraseRegistration(const CRegistrationTable& table, const CLSID& classId);
