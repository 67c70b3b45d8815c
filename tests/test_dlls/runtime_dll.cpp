// Stand-in for the product's runtime library in the system folder: a DLL
// that loads and does nothing. The installer only copies it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

extern "C" __declspec(dllexport) int WINAPI PagemintRuntimeVersion() { return 1; }
