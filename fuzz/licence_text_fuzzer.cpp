// LoadLicenceText on arbitrary file contents: the field must get exactly the
// file's text with CR bytes dropped and every LF shown as CR LF (up to the
// first NUL byte, where a text ends), the file must be closed again, and
// nothing on the volume may change.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/sim_fixture.h"
#include "installer/wizard/licence_text.h"
#include "platform/sim/sim_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::sim::CSimMachine machine;
  fuzz::CFuzzUi ui;
  machine.SetUi(&ui);
  const char* path = "D:\\Setup/Licence.txt";
  machine.files.AddDrive('D');
  const std::string contents(reinterpret_cast<const char*>(data), size);
  machine.files.PutFile("D:\\Setup\\Licence.txt", contents, platform::FILE_ATTR_READONLY);
  const auto before = machine.files.Snapshot();

  platform::Window field = reinterpret_cast<platform::Window>(static_cast<std::uintptr_t>(1032));
  const int result = LoadLicenceText(field, path);

  fuzz::Check(result == 1, "an existing licence file was not loaded");
  std::string expected;
  for (char c : contents) {
    if (c == '\0') break;
    if (c == '\r') continue;
    if (c == '\n') expected += '\r';
    expected += c;
  }
  fuzz::Check(ui.textsSet == 1, "the field's text was not set exactly once");
  fuzz::Check(ui.lastText == expected, "field text " + fuzz::Show(ui.lastText) + ", expected " +
                                           fuzz::Show(expected));
  fuzz::Check(machine.files.OpenFileCount() == 0, "the licence file was left open");
  fuzz::Check(machine.files.Snapshot() == before, "loading the licence changed the volume");
  return 0;
}
