// What the compiler's code for C++ expects of its runtime when built without
// exceptions: a pure virtual call, the guards of static locals, and the
// standard library's error helpers, which can only end the process here.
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

extern "C" void __cxa_throw_bad_array_new_length() { pagemint_runtime::FailFast("Array too long."); }

namespace std {
void __throw_length_error(const char*) { pagemint_runtime::FailFast("String or array too long."); }
void __throw_bad_alloc() { pagemint_runtime::FailFast("Out of memory."); }
void __throw_bad_array_new_length() { pagemint_runtime::FailFast("Array too long."); }
void __throw_logic_error(const char*) { pagemint_runtime::FailFast("Internal error."); }
void __throw_out_of_range(const char*) { pagemint_runtime::FailFast("Index out of range."); }
void __throw_out_of_range_fmt(const char*, ...) { pagemint_runtime::FailFast("Index out of range."); }
void __throw_invalid_argument(const char*) { pagemint_runtime::FailFast("Invalid argument."); }
}  // namespace std
