// The exit list (atexit, and __cxa_atexit for the compiler's destructors of
// statics) and the runtime's lock, a critical section made before anything
// can register.
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

namespace pagemint_runtime {
void StartHeap();
void StartThreadData();
}  // namespace pagemint_runtime

namespace {

struct ExitEntry {
  void (*plain)();
  void (*withArgument)(void*);
  void* argument;
};

// Enough for every static with a destructor in the shipped files, with room.
constexpr int kExitListSize = 256;
ExitEntry g_exitList[kExitListSize];
int g_exitCount = 0;
CRITICAL_SECTION g_lock;
bool g_started = false;

bool Add(const ExitEntry& entry) {
  pagemint_runtime::Lock();
  const bool room = g_exitCount < kExitListSize;
  if (room) g_exitList[g_exitCount++] = entry;
  pagemint_runtime::Unlock();
  return room;
}

}  // namespace

namespace pagemint_runtime {

void StartRuntime() {
  if (g_started) return;
  g_started = true;
  InitializeCriticalSection(&g_lock);
  StartHeap();
  StartThreadData();
}

void Lock() { EnterCriticalSection(&g_lock); }

void Unlock() { LeaveCriticalSection(&g_lock); }

bool AddToExitList(void (*function)()) { return Add(ExitEntry{function, nullptr, nullptr}); }

void RunExitList() {
  for (;;) {
    Lock();
    if (g_exitCount == 0) {
      Unlock();
      return;
    }
    const ExitEntry entry = g_exitList[--g_exitCount];
    Unlock();
    if (entry.plain != nullptr) {
      entry.plain();
    } else {
      entry.withArgument(entry.argument);
    }
  }
}

void FailFast(const char* what) {
  FatalAppExitA(0, what);
  ExitProcess(3);
}

}  // namespace pagemint_runtime

// What the C++ runtime calls for std::terminate and an unrecoverable fault.
extern "C" void abort() { pagemint_runtime::FailFast("Abnormal program termination."); }

extern "C" int atexit(void (*function)()) { return pagemint_runtime::AddToExitList(function) ? 0 : -1; }

extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* /*dso*/) {
  return Add(ExitEntry{nullptr, function, argument}) ? 0 : -1;
}
