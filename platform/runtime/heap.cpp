// malloc and its kin over the process heap, which every Win32 system has.
// HeapAlloc's blocks are 8-byte aligned, as malloc's must be.
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

namespace {
HANDLE g_heap = nullptr;
}  // namespace

namespace pagemint_runtime {
void StartHeap() { g_heap = GetProcessHeap(); }
}  // namespace pagemint_runtime

extern "C" {

void* malloc(size_t size) { return HeapAlloc(g_heap, 0, size == 0 ? 1 : size); }

void free(void* block) {
  if (block != nullptr) HeapFree(g_heap, 0, block);
}

void* calloc(size_t count, size_t size) {
  if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
  const size_t total = count * size;
  return HeapAlloc(g_heap, HEAP_ZERO_MEMORY, total == 0 ? 1 : total);
}

void* realloc(void* block, size_t size) {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  return HeapReAlloc(g_heap, 0, block, size);
}

}  // extern "C"
