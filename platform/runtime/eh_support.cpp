// What the component's exceptions need besides the C++ runtime's and the
// unwinder's own sources (built in CMakeLists.txt): the locks of the thread
// glue those sources call (gthr-win32's out-of-line functions), the
// terminate handler, and the standard library's error helpers, which throw.
// Built for the component's 486 floor, whose lock-prefixed XADD gives the
// exact counts the locks need.
#include <windows.h>

#include <stdlib.h>

#include <exception>
#include <new>

extern "C" {

// Tells the thread glue that the process may have several threads.
int _CRT_MT = 1;

// gthr-win32's mutex: a count (-1 when free) and a semaphore that waiting
// threads sleep on. The semaphore is made through CreateSemaphoreA, which
// every Win32 system implements (Windows 95's CreateSemaphoreW fails).
struct GthreadMutex {
  long counter;
  void* sema;
};

struct GthreadOnce {
  int done;
  long started;
};

void __gthr_win32_mutex_init_function(GthreadMutex* mutex) {
  mutex->counter = -1;
  mutex->sema = CreateSemaphoreA(nullptr, 0, 65535, nullptr);
}

void __gthr_win32_mutex_destroy(GthreadMutex* mutex) {
  if (mutex->sema != nullptr) CloseHandle(mutex->sema);
  mutex->sema = nullptr;
}

int __gthr_win32_mutex_lock(GthreadMutex* mutex) {
  if (InterlockedIncrement(&mutex->counter) == 0) return 0;
  return WaitForSingleObject(mutex->sema, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
}

int __gthr_win32_mutex_unlock(GthreadMutex* mutex) {
  if (InterlockedDecrement(&mutex->counter) >= 0) return ReleaseSemaphore(mutex->sema, 1, nullptr) ? 0 : 1;
  return 0;
}

int __gthr_win32_once(GthreadOnce* once, void (*function)()) {
  if (once == nullptr || function == nullptr) return ERROR_INVALID_PARAMETER;
  if (!once->done) {
    if (InterlockedIncrement(&once->started) == 0) {
      function();
      once->done = TRUE;
    } else {
      while (!once->done) Sleep(0);
    }
  }
  return 0;
}

}  // extern "C"

// The handler std::terminate calls: the process ends with a message.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = abort;
}  // namespace __cxxabiv1

// The C++ runtime's default handler, which std::set_terminate(nullptr)
// puts back. The library's own prints to stderr, which a DLL has not; this
// one ends the process as the handler above does.
namespace __gnu_cxx {
void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx

// A container asked for more elements than memory can hold: thrown as an
// allocation failure, which the component's exception boundary turns into
// its error result.
namespace std {
void __throw_length_error(const char*) { throw std::bad_array_new_length(); }
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
}  // namespace std

extern "C" void __cxa_throw_bad_array_new_length() { throw std::bad_array_new_length(); }
