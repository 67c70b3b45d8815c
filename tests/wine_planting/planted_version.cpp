// A planted VERSION.DLL. Being loaded leaves "planted-version-loaded.txt"
// beside it; a call of one of the functions the installers use leaves
// "planted-version-called.txt", each holding the path of the program.
// The functions fail, so a caller that reached them would read no version.
#include <windows.h>

namespace {

HINSTANCE g_instance = nullptr;

void LeaveMarker(const char* name) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(g_instance, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  while (length > 0 && path[length - 1] != '\\') --length;
  if (length + lstrlenA(name) + 1 > MAX_PATH) return;
  lstrcpyA(path + length, name);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char program[MAX_PATH];
  const DWORD programLength = GetModuleFileNameA(nullptr, program, MAX_PATH);
  DWORD written = 0;
  WriteFile(file, program, programLength, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    LeaveMarker("planted-version-loaded.txt");
  }
  return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR, LPDWORD) {
  LeaveMarker("planted-version-called.txt");
  return 0;
}
extern "C" __declspec(dllexport) BOOL WINAPI GetFileVersionInfoA(LPCSTR, DWORD, DWORD, LPVOID) {
  LeaveMarker("planted-version-called.txt");
  return FALSE;
}
extern "C" __declspec(dllexport) BOOL WINAPI VerQueryValueA(LPCVOID, LPCSTR, LPVOID*, PUINT) {
  LeaveMarker("planted-version-called.txt");
  return FALSE;
}
