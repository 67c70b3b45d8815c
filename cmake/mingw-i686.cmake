# Cross-build for 32-bit Windows with Debian's mingw-w64, win32 thread model:
# the posix model links winpthreads, whose imports (GetTickCount64, vectored
# exception handlers, TryEnterCriticalSection, ...) the oldest supported
# systems lack. Threads and locks come from platform/threads.h instead.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests built for Windows run under Wine; tools/wine/run.sh uses the prefix
# that the test command made for this run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine/run.sh)

# Code for the processors of the product's systems, x87 floating point, no
# SSE (cmake/ProjectOptions.cmake applies it to every target of the
# project): the component's floor is the 486 (NT 4's), and code marked
# PAGEMINT_386_CODE (the installers, the uninstaller, the platform layer and
# the shipped files' runtime) the 386 (Windows 95's), built without
# exceptions and RTTI as the installers' convention has it. The SSE2 and
# AVX2 span operations are compiled for their instruction sets function by
# function and chosen at run time.
# Windows guarantees a caller's stack only 4-byte alignment (Microsoft's
# 32-bit compilers keep no more), so code that needs more realigns its own
# frame rather than trusting the caller: a client's thread may call the
# component with any alignment.
set(PAGEMINT_TARGET_CPU_OPTIONS -march=i486 -mfpmath=387 -mincoming-stack-boundary=2)
set(PAGEMINT_386_OPTIONS -march=i386 -fno-asynchronous-unwind-tables)
set(PAGEMINT_386_CXX_OPTIONS -fno-exceptions -fno-rtti)
