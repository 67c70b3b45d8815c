// The planting test's control: a program that imports VERSION.DLL
// statically, as the installers once did, and reads OLEAUT32.DLL's version
// through it. Run beside the plant, its call must reach the plant, which
// shows that the test tells a safe installer from an unsafe one.
#include <windows.h>

#include <cstdio>

int main() {
  char path[MAX_PATH];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH - 16);
  if (length == 0 || length >= MAX_PATH - 16) return 2;
  lstrcatA(path, "\\oleaut32.dll");
  DWORD ignored = 0;
  std::printf("imported GetFileVersionInfoSizeA: %lu\n", GetFileVersionInfoSizeA(path, &ignored));
  return 0;
}
