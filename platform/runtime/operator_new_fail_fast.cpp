// The plain forms of operator new for code built without exceptions (the
// installers): where the heap has no room there is nothing to throw, so the
// process ends with a message, as the C++ runtime does when a bad_alloc
// goes uncaught. Code that can do better asks with std::nothrow. The
// component links its own throwing forms instead.
#include <stdlib.h>

#include <new>

#include "platform/runtime/runtime_internal.h"

namespace {
void* AllocateOrFail(size_t size) {
  void* block = malloc(size);
  if (block == nullptr) pagemint_runtime::FailFast("Out of memory.");
  return block;
}
}  // namespace

void* operator new(size_t size) { return AllocateOrFail(size); }
void* operator new[](size_t size) { return AllocateOrFail(size); }
