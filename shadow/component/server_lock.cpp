#include "shadow/component/server_lock.h"

#include <atomic>

namespace {

// One count per loaded library; a plain 32-bit atomic needs no lock on
// either target.
std::atomic<std::int32_t> g_serverLockCount{0};
static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the lock count must be a lock-free 32-bit atomic");

}  // namespace

std::int32_t ServerLock() { return ++g_serverLockCount; }

std::int32_t ServerUnlock() { return --g_serverLockCount; }

std::int32_t ServerLockCount() { return g_serverLockCount.load(); }
