// The DLL as a file and as a loaded library: its exports by name and
// ordinal, its registration through its own export, its version resource.
#pragma once
#include "tests/wine_com_client/client_checks.h"

// The four exports by name, each at its ordinal 1 to 4, and the lock count
// as a client of DllGetClassObject sees it through DllCanUnloadNow.
void CheckExports(CClientChecks& checks, const char* dllPath);
// Loads the DLL, calls "DllRegisterServer" or "DllUnregisterServer"; S_OK expected.
void CallRegistration(CClientChecks& checks, const char* dllPath, const char* entryName);
// The DLL's full path as the loader reports it.
std::string LoadedPath(CClientChecks& checks, const char* dllPath);
// File and product version 1.0.0.1 and the string table.
void CheckVersionResource(CClientChecks& checks, const char* dllPath);
