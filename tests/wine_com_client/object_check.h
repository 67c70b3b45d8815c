// Creating the class through COM and calling its interface.
#pragma once
#include "tests/wine_com_client/client_checks.h"

// CoCreateInstance by class id in a single-threaded and in a multithreaded
// apartment, and by both ProgIDs; every parameter method; wall and floor
// shadows rendered.
void CheckObject(CClientChecks& checks);
