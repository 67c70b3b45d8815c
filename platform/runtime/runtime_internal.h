// What the runtime's own parts share: the start-up order, the exit list, the
// one lock and the heap.
#pragma once

#include <stddef.h>

namespace pagemint_runtime {

// Before any constructor: the lock, the heap and the thread-data slot.
void StartRuntime();

// Adds a function to run at exit, last added first; false when there is no
// room left.
bool AddToExitList(void (*function)());
void RunExitList();

// The process's one runtime lock (atexit, static locals, thread data).
void Lock();
void Unlock();

// The thread's variables made by thread_local, freed when the thread ends
// (the library) or with the process (the programs).
void ReleaseThreadData();

// Ends the process with a message, for a fault that leaves nothing to do.
[[noreturn]] void FailFast(const char* what);

}  // namespace pagemint_runtime
