// Reading the class's registration back from the real registry.
#pragma once
#include "tests/wine_com_client/client_checks.h"

// Every key and value of the registration, InprocServer32 naming modulePath.
void CheckRegistered(CClientChecks& checks, const char* modulePath);
// None of the class's keys left; HKEY_CLASSES_ROOT\CLSID still there.
void CheckUnregistered(CClientChecks& checks);
