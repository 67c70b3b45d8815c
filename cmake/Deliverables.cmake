# pagemint_deliverable(target): marks a file that ships (Windows build only).
# - Links it with the project's own runtime (platform/runtime/) in place of
#   the C runtime and the toolchain's start-up objects: -nostdlib
#   -nostartfiles, the runtime's entry point, KERNEL32 and the system DLLs
#   that the target links. A target whose code is built without exceptions
#   (the property PAGEMINT_386_CODE) also takes the runtime's plain operator
#   new that ends the process when the heap is full.
# - Strips the file after the link, keeping its symbols apart: the linked
#   image, symbols and debug sections included, becomes <file>.debug beside
#   it, and the shipped file names it in a .gnu_debuglink section, so that a
#   debugger given a crash address reads its function.
# - Registers the CTest pe_imports_<target>, which reads the built file's
#   import table and fails on any function that is not on
#   tests/pe_imports/allowed/<target>.txt or that the oldest systems named
#   there lack (tests/pe_imports/import_catalog.txt).
# A new deliverable needs this call and its allowed list; see
# docs/architecture.md, "The platform floor".
if(PAGEMINT_RUNTIME_SOURCE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PAGEMINT_RUNTIME_SOURCE})
endif()

function(pagemint_deliverable target)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(code386 ${target} PAGEMINT_386_CODE)
  if(code386)
    # The installers and the uninstaller: the project's runtime alone.
    if(type STREQUAL "SHARED_LIBRARY")
      set(entry _PagemintDllStart@12)
      set(start pagemint_runtime_dll_start)
    else()
      set(entry _PagemintExeStart@0)
      set(start pagemint_runtime_exe_start)
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:pagemint_runtime> $<TARGET_OBJECTS:${start}>
      $<TARGET_OBJECTS:pagemint_runtime_fail_fast_new>)
    target_link_options(${target} PRIVATE -nostdlib -nostartfiles -Wl,--entry=${entry})
    target_link_libraries(${target} PRIVATE kernel32)
  else()
    target_link_options(${target} PRIVATE -specs=${PAGEMINT_RUNTIME_SPECS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGEMINT_RUNTIME_SPECS} ${PAGEMINT_RUNTIME_LIBRARY})
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    # An in-process server is a GUI-subsystem image like its clients.
    target_link_options(${target} PRIVATE -Wl,--subsystem,windows)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
  # A host program: named by path, so that CTest does not run it under Wine.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(dir ${PROJECT_SOURCE_DIR}/tests/pe_imports)
  add_test(NAME pe_imports_${target}
    COMMAND ${Python3_EXECUTABLE} ${dir}/check_imports.py ${CMAKE_OBJDUMP}
            ${dir}/import_catalog.txt ${dir}/allowed/${target}.txt $<TARGET_FILE:${target}>)
endfunction()
