// The static constructors and destructors of the shipped files, in place of
// the C runtime's start-up code; the entry points (exe_start.cpp,
// dll_start.cpp) run them. Nothing here needs a thread's own data, so the
// files carry no TLS directory.
#include <windows.h>

#include "platform/runtime/runtime_internal.h"

// The constructor and destructor tables that the linker script makes from
// the .ctors and .dtors sections: a -1 (or a count), the entries, a 0.
typedef void (*TableEntry)();
extern "C" TableEntry __CTOR_LIST__[];
extern "C" TableEntry __DTOR_LIST__[];

namespace {

bool g_constructed = false;

void RunDestructorTable() {
  for (TableEntry* entry = __DTOR_LIST__ + 1; *entry != nullptr; ++entry) (*entry)();
}

}  // namespace

// Runs the static constructors once, last entry first as the C runtime
// does; the compiler also calls it at the start of main().
extern "C" void __main() {
  if (g_constructed) return;
  g_constructed = true;
  unsigned count = reinterpret_cast<unsigned>(__CTOR_LIST__[0]);
  if (count == 0xFFFFFFFFu) {
    count = 0;
    while (__CTOR_LIST__[count + 1] != nullptr) ++count;
  }
  for (unsigned i = count; i >= 1; --i) __CTOR_LIST__[i]();
  pagemint_runtime::AddToExitList(RunDestructorTable);
}

