// The library's lock count: live objects, outside references to the class
// factory and outstanding LockServer(TRUE) calls. DllCanUnloadNow answers
// S_OK only while it is 0. Changed only atomically, from any thread.
#pragma once
#include <cstdint>

// Each returns the count after its change.
std::int32_t ServerLock();
std::int32_t ServerUnlock();
std::int32_t ServerLockCount();
