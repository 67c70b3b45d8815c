# 32-bit Linux build of the shadow code and its tests with the component's
# code generation in the Windows build: code for the 486, x87 floating point,
# no MMX or SSE outside the span operations chosen at run time. Its tests run under qemu-i386 emulating a
# Pentium II, which has no SSE at all: one stray SSE instruction ends the
# run with SIGILL. Needs g++-multilib and qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   gcc)
set(CMAKE_CXX_COMPILER g++)

set(PAGEMINT_TARGET_CPU_OPTIONS -march=i486 -mfpmath=387)
# Everything, GoogleTest included, is 32-bit code for that processor.
set(CMAKE_C_FLAGS_INIT   "-m32 -march=i486 -mfpmath=387")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i486 -mfpmath=387")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")

# The shadow code and its tests only; GoogleTest built from its sources.
set(PAGEMINT_SHADOW_ONLY ON)
set(PAGEMINT_BUILD_GTEST ON)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -cpu pentium2)
