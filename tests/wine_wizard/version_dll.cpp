// A library that carries nothing but a version resource: planted in place of
// the system folder's oleaut32.dll, it gives the installers' OLEAUT32 test
// the version of the resource it is built with.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
