# Compiler settings shared by every target of both builds.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra)
target_include_directories(project_options INTERFACE ${PROJECT_SOURCE_DIR})

# The 32-bit builds' code is x87 (their toolchain files set the options). It
# gives the x86-64 host's float and double bits when every value held as a
# float is stored as one (-ffloat-store) and double arithmetic runs at 53
# bits (CX87PrecisionGuard around the component's computations).
if(PAGEMINT_TARGET_CPU_OPTIONS)
  target_compile_options(project_options INTERFACE ${PAGEMINT_TARGET_CPU_OPTIONS} -ffloat-store)
endif()
# Targets with the property PAGEMINT_386_CODE set take the 386 floor's
# options after those (the later -march wins); see cmake/mingw-i686.cmake.
if(PAGEMINT_386_OPTIONS)
  set(code386 "$<BOOL:$<TARGET_PROPERTY:PAGEMINT_386_CODE>>")
  target_compile_options(project_options INTERFACE
    "$<${code386}:${PAGEMINT_386_OPTIONS}>"
    "$<$<AND:${code386},$<COMPILE_LANGUAGE:CXX>>:${PAGEMINT_386_CXX_OPTIONS}>")
endif()

if(WIN32)
  target_compile_definitions(project_options INTERFACE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
  # Deliverables need only system DLLs.
  target_link_options(project_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

# Sanitizer builds of the host tests.
option(PAGEMINT_SANITIZE "Build the host tests with AddressSanitizer and UBSan" OFF)
option(PAGEMINT_TSAN "Build the host tests with ThreadSanitizer" OFF)
if(PAGEMINT_SANITIZE AND NOT WIN32)
  target_compile_options(project_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
if(PAGEMINT_TSAN AND NOT WIN32)
  target_compile_options(project_options INTERFACE -fsanitize=thread)
  target_link_options(project_options INTERFACE -fsanitize=thread)
endif()
