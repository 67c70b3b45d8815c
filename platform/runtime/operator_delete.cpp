// Every form of operator delete, over free().
#include <stdlib.h>

#include <new>

// Every form hands its block to free(), which ignores null and returns the memory to the process
// heap; the size and nothrow arguments go unused.
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
