// What the compiler's code for C++ expects of its runtime in every shipped
// file: a pure virtual call and the guards of static locals.
#include <stddef.h>

#include "platform/runtime/runtime_internal.h"

extern "C" void __cxa_pure_virtual() { pagemint_runtime::FailFast("Pure virtual function called."); }

// Static locals: one lock for all of them. The first byte of the guard
// says whether the object is made.
extern "C" int __cxa_guard_acquire(long long* guard) {
  if (*reinterpret_cast<volatile char*>(guard) != 0) return 0;
  pagemint_runtime::Lock();
  if (*reinterpret_cast<volatile char*>(guard) != 0) {
    pagemint_runtime::Unlock();
    return 0;
  }
  return 1;
}

extern "C" void __cxa_guard_release(long long* guard) {
  *reinterpret_cast<volatile char*>(guard) = 1;
  pagemint_runtime::Unlock();
}

extern "C" void __cxa_guard_abort(long long*) { pagemint_runtime::Unlock(); }
