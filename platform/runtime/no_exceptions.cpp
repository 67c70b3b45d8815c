// The plain forms of operator new and the standard library's error helpers
// for code built without exceptions (the installers): where the heap has no
// room or a length is out of range there is nothing to throw, so the process
// ends with a message, as the C++ runtime does when the exception goes
// uncaught. Code that can do better asks with std::nothrow. The component
// links the throwing forms instead (eh_support.cpp and the C++ runtime's own
// sources).
#include <stdlib.h>

#include <new>

#include "platform/runtime/runtime_internal.h"

// The component has it from the C++ runtime's new_handler.cc.
namespace std {
const nothrow_t nothrow{};
}  // namespace std

namespace {
void* AllocateOrFail(size_t size) {
  void* block = malloc(size);
  if (block == nullptr) pagemint_runtime::FailFast("Out of memory.");
  return block;
}
}  // namespace

void* operator new(size_t size) { return AllocateOrFail(size); }
void* operator new[](size_t size) { return AllocateOrFail(size); }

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
