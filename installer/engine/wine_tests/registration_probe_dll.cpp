// A tiny self-registering DLL for the Wine tests of the engine. Each entry
// point appends its name to the file that PAGEMINT_PROBE_LOG names, so the
// test sees that it was called, and answers what the build asked for.
#include <cstdio>
#include <cstdlib>

#ifndef PROBE_REGISTER_RESULT
#define PROBE_REGISTER_RESULT 0L
#endif

namespace {
void Note(const char* what) {
  const char* log = std::getenv("PAGEMINT_PROBE_LOG");
  if (!log) return;
  if (std::FILE* f = std::fopen(log, "ab")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}
}  // namespace

#ifndef PROBE_NO_REGISTER
extern "C" __declspec(dllexport) long __stdcall DllRegisterServer() {
  Note("DllRegisterServer");
  return PROBE_REGISTER_RESULT;
}
#endif

extern "C" __declspec(dllexport) long __stdcall DllUnregisterServer() {
  Note("DllUnregisterServer");
  return 0;
}
