// The library's class table: the one class it serves, CComUmbracast.
#pragma once
#include "shadow/component/server/class_entry.h"

// Ended by a row without class id; its cached factory is shared process-wide.
CClassEntry* UmbracastClassTable();
