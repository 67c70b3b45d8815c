// A Win32 client of ComUmbracast.dll for the tests under Wine. Each command
// is one step of the test script, which runs them in one Wine prefix:
//   com_client exports DLL              exports, ordinals, DllCanUnloadNow
//   com_client register DLL             LoadLibrary + DllRegisterServer
//   com_client unregister DLL           LoadLibrary + DllUnregisterServer
//   com_client check-registered DLL     every key and value in the registry
//   com_client check-unregistered       no key of the class left
//   com_client use                      CoCreateInstance and the interface
//   com_client version DLL              the version resource
// Exit code 0 when every check passed.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wine_com_client/client_checks.h"
#include "tests/wine_com_client/library_check.h"
#include "tests/wine_com_client/object_check.h"
#include "tests/wine_com_client/registry_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: com_client COMMAND [DLL]\n");
    return 2;
  }
  const std::string command = argv[1];
  const char* dll = argc > 2 ? argv[2] : nullptr;
  CClientChecks checks;
  if (command == "exports" && dll) {
    CheckExports(checks, dll);
  } else if (command == "register" && dll) {
    CallRegistration(checks, dll, "DllRegisterServer");
  } else if (command == "unregister" && dll) {
    CallRegistration(checks, dll, "DllUnregisterServer");
  } else if (command == "check-registered" && dll) {
    const std::string path = LoadedPath(checks, dll);
    if (!path.empty()) CheckRegistered(checks, path.c_str());
  } else if (command == "check-unregistered") {
    CheckUnregistered(checks);
  } else if (command == "use") {
    CheckObject(checks);
  } else if (command == "version" && dll) {
    CheckVersionResource(checks, dll);
  } else {
    std::printf("unknown command or missing DLL: %s\n", command.c_str());
    return 2;
  }
  std::printf("%s: %s\n", command.c_str(), checks.Failures() == 0 ? "passed" : "FAILED");
  return checks.Failures() == 0 ? 0 : 1;
}
