// The planting test's probe, run from the folder that holds the planted
// VERSION.DLL:
//   planting_probe backend  reads OLEAUT32.DLL's version through the Win32
//                           modules backend; exit 0 when it was read
//   planting_probe bare     LoadLibraryA("version.dll") by its bare name, as
//                           a static import would find it, and calls its
//                           GetFileVersionInfoSizeA; exit 0 when loaded
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/modules_win32.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "backend") == 0) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16) return 2;
    lstrcatA(path, "\\oleaut32.dll");
    platform::win32::CWin32Modules modules;
    platform::FileVersion version;
    if (!modules.GetFileVersion(path, &version)) {
      std::printf("no version read from %s\n", path);
      return 1;
    }
    std::printf("%s version %u.%u\n", path, version.major, version.minor);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "bare") == 0) {
    HMODULE module = LoadLibraryA("version.dll");
    char loaded[MAX_PATH] = "";
    if (module) GetModuleFileNameA(module, loaded, MAX_PATH);
    std::printf("bare load: %s\n", module ? loaded : "failed");
    if (!module) return 1;
    typedef DWORD(WINAPI * SizeFunction)(LPCSTR, LPDWORD);
    const auto size = reinterpret_cast<SizeFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "GetFileVersionInfoSizeA")));
    DWORD ignored = 0;
    if (size) std::printf("size of its own version resource: %lu\n", size(loaded, &ignored));
    return 0;
  }
  std::fprintf(stderr, "usage: planting_probe backend|bare\n");
  return 2;
}
