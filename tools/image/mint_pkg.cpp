// Stand-in for the CD's unpack program "MintPkg.exe": it only leaves the
// file %TEMP%\PagemintMintPkg.marker, holding its own path, so that a test
// can see that the installer started it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char marker[MAX_PATH] = "";
  const DWORD length = GetTempPathA(MAX_PATH, marker);
  const char name[] = "PagemintMintPkg.marker";
  if (length == 0 || length + sizeof name > MAX_PATH) return 1;
  lstrcatA(marker, name);

  char self[MAX_PATH] = "";
  const DWORD selfLength = GetModuleFileNameA(nullptr, self, MAX_PATH);
  HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, self, selfLength, &written, nullptr);
  CloseHandle(file);
  return 0;
}
