// thread_local variables without a TLS directory: the compiler's emulated
// TLS asks __emutls_get_address for a variable's copy in this thread. Each
// variable gets an index on first use; each thread a table of its copies
// in one TlsAlloc slot, made when it first needs one. The library frees a
// thread's table when the thread ends; the programs' few threads keep theirs
// until the process ends.
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

namespace {

// The compiler's description of one thread_local variable.
struct EmulatedVariable {
  size_t size;
  size_t align;
  size_t index;  // 0 until the first use, then index + 1
  const void* initial;  // null: all zero
};

struct ThreadTable {
  size_t count;
  void* copies[1];
};

DWORD g_slot = TLS_OUT_OF_INDEXES;
size_t g_variables = 0;

}  // namespace

namespace pagemint_runtime {

void StartThreadData() { g_slot = TlsAlloc(); }

void ReleaseThreadData() {
  if (g_slot == TLS_OUT_OF_INDEXES) return;
  ThreadTable* table = static_cast<ThreadTable*>(TlsGetValue(g_slot));
  if (table == nullptr) return;
  HANDLE heap = GetProcessHeap();
  for (size_t i = 0; i < table->count; ++i) {
    if (table->copies[i] != nullptr) HeapFree(heap, 0, table->copies[i]);
  }
  HeapFree(heap, 0, table);
  TlsSetValue(g_slot, nullptr);
}

}  // namespace pagemint_runtime

extern "C" void* __emutls_get_address(EmulatedVariable* variable) {
  if (g_slot == TLS_OUT_OF_INDEXES) pagemint_runtime::FailFast("No thread data slot.");
  if (variable->index == 0) {
    pagemint_runtime::Lock();
    if (variable->index == 0) variable->index = ++g_variables;
    pagemint_runtime::Unlock();
  }
  const size_t index = variable->index - 1;
  HANDLE heap = GetProcessHeap();
  ThreadTable* table = static_cast<ThreadTable*>(TlsGetValue(g_slot));
  if (table == nullptr || table->count <= index) {
    // Room for every variable known now.
    pagemint_runtime::Lock();
    const size_t count = g_variables;
    pagemint_runtime::Unlock();
    const size_t bytes = sizeof(ThreadTable) + count * sizeof(void*);
    ThreadTable* grown = static_cast<ThreadTable*>(
        table == nullptr ? HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes) : HeapReAlloc(heap, HEAP_ZERO_MEMORY, table, bytes));
    if (grown == nullptr) pagemint_runtime::FailFast("Out of memory.");
    grown->count = count;
    table = grown;
    TlsSetValue(g_slot, table);
  }
  if (table->copies[index] == nullptr) {
    // HeapAlloc's 8-byte alignment serves every variable the code has.
    void* copy = HeapAlloc(heap, HEAP_ZERO_MEMORY, variable->size);
    if (copy == nullptr) pagemint_runtime::FailFast("Out of memory.");
    if (variable->initial != nullptr) {
      const unsigned char* from = static_cast<const unsigned char*>(variable->initial);
      unsigned char* to = static_cast<unsigned char*>(copy);
      for (size_t i = 0; i < variable->size; ++i) to[i] = from[i];
    }
    table->copies[index] = copy;
  }
  return table->copies[index];
}
