// Threads, locks and interlocked values on Win32. Every call here exists on
// Windows 95 and NT 3.51: critical sections and CreateThread from KERNEL32.
// The code is for the 386, which has XCHG but neither XADD nor CMPXCHG, and
// KERNEL32's InterlockedIncrement returns only the sign of the result on
// Windows 95: so every read-modify-write is done under one spin lock taken
// with XCHG (mingw-w64's in-line InterlockedExchange), which gives exact
// values on every processor.
#include "platform/threads.h"

#include <windows.h>

#include <new>

namespace platform {

static_assert(sizeof(CRITICAL_SECTION) <= 24, "CriticalSection's storage is too small");

namespace {
CRITICAL_SECTION* Native(unsigned char* storage) { return reinterpret_cast<CRITICAL_SECTION*>(storage); }

// Keeps the compiler from moving memory accesses across the read; x86 keeps
// the processor from doing so.
inline void CompilerBarrier() { __asm__ __volatile__("" ::: "memory"); }
}  // namespace

CriticalSection::CriticalSection() { InitializeCriticalSection(new (m_storage) CRITICAL_SECTION); }

CriticalSection::~CriticalSection() { DeleteCriticalSection(Native(m_storage)); }

void CriticalSection::Enter() { EnterCriticalSection(Native(m_storage)); }

void CriticalSection::Leave() { LeaveCriticalSection(Native(m_storage)); }

namespace {
// Held for one read and one write; a waiting thread yields its time slice
// to the holder.
volatile LONG g_atomicLock = 0;

void TakeAtomicLock() {
  while (InterlockedExchange(&g_atomicLock, 1) != 0) Sleep(0);
}

void ReleaseAtomicLock() { InterlockedExchange(&g_atomicLock, 0); }

long AddUnderLock(volatile long* value, long delta) {
  TakeAtomicLock();
  const long result = *value + delta;
  *value = result;
  ReleaseAtomicLock();
  return result;
}

long ExchangeUnderLock(volatile long* value, long replacement) {
  TakeAtomicLock();
  const long previous = *value;
  *value = replacement;
  ReleaseAtomicLock();
  return previous;
}
}  // namespace

long AtomicIncrement(volatile long* value) { return AddUnderLock(value, 1); }

long AtomicDecrement(volatile long* value) { return AddUnderLock(value, -1); }

long AtomicExchange(volatile long* value, long replacement) { return ExchangeUnderLock(value, replacement); }

long AtomicLoad(const volatile long* value) {
  // An aligned 32-bit read is atomic on x86.
  const long result = *value;
  CompilerBarrier();
  return result;
}

void* AtomicExchangePointer(void* volatile* value, void* replacement) {
  static_assert(sizeof(void*) == sizeof(LONG), "pointers are 32 bits on this target");
  return reinterpret_cast<void*>(
      ExchangeUnderLock(reinterpret_cast<volatile long*>(value), reinterpret_cast<long>(replacement)));
}

void* AtomicLoadPointer(void* const volatile* value) {
  void* const result = *value;
  CompilerBarrier();
  return result;
}

namespace {
struct ThreadStart {
  ThreadBody body;
  void* argument;
};

// The thread's entry as Windows calls it (__stdcall). It realigns the stack
// to 16 bytes: Windows guarantees only 4, and code built by this compiler
// may keep 16-byte aligned SSE data on the stack (the SSE2 span operations
// do) and fault on a misaligned one.
__attribute__((force_align_arg_pointer)) DWORD WINAPI RunThread(LPVOID parameter) {
  const ThreadStart start = *static_cast<ThreadStart*>(parameter);
  delete static_cast<ThreadStart*>(parameter);
  return start.body(start.argument);
}
}  // namespace

ThreadHandle StartThread(ThreadBody body, void* argument) {
  // The shipped files' runtime (platform/runtime/) and the C runtime DLL of
  // the test programs both make a thread's own data when the thread first
  // needs it, so CreateThread serves.
  ThreadStart* start = new (std::nothrow) ThreadStart{body, argument};
  if (start == nullptr) return nullptr;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, &id);
  if (thread == nullptr) delete start;
  return thread;
}

void JoinThread(ThreadHandle thread) {
  if (thread == nullptr) return;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace platform
