# pagemint_deliverable(target): marks a file that ships (Windows build only).
# - Links it with the project's own runtime (platform/runtime/) in place of
#   the C runtime DLL, the toolchain's start-up objects and its prebuilt
#   runtime libraries: the runtime's entry point, KERNEL32 and the system
#   DLLs that the target links. A target whose code is built without
#   exceptions (the property PAGEMINT_386_CODE: the installers, the
#   uninstaller) takes the runtime's plain operator new and error helpers
#   that end the process; the component takes the C++ runtime and unwinder
#   built from the compiler's sources, with the markers of its unwind tables
#   as start and end files.
# - Strips the file after the link, keeping its symbols apart: the linked
#   image, symbols and debug sections included, becomes <file>.debug beside
#   it, and the shipped file names it in a .gnu_debuglink section, so that a
#   debugger given a crash address reads its function.
# - Registers the CTest pe_imports_<target>, which reads the built file's
#   import table and fails on any import from a DLL outside the system list
#   and on any function that is not on tests/pe_imports/allowed/<target>.txt
#   or that the oldest systems named there lack
#   (tests/pe_imports/import_catalog.txt), and shipped_file_<target>, which
#   fails on a TLS directory, a symbol table, debug sections, a subsystem
#   other than the GUI's or a missing symbol file
#   (tests/shipped_files/check_shipped_file.py).
# A new deliverable needs this call and its allowed list; see
# docs/architecture.md, "The platform floor".
function(pagemint_deliverable target)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(code386 ${target} PAGEMINT_386_CODE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(entry _PagemintDllStart@12)
    set(start pagemint_runtime_dll_start)
  else()
    set(entry _PagemintExeStart@0)
    set(start pagemint_runtime_exe_start)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:pagemint_runtime> $<TARGET_OBJECTS:${start}>)
  target_link_options(${target} PRIVATE -Wl,--entry=${entry})
  if(code386)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:pagemint_runtime_no_exceptions>)
    target_link_options(${target} PRIVATE -nostdlib -nostartfiles)
  else()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:pagemint_runtime_eh>)
    # No default libraries; the specs file's start and end files are the
    # unwind tables' markers.
    target_link_options(${target} PRIVATE -nodefaultlibs -specs=${PAGEMINT_EH_FRAME_SPECS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGEMINT_EH_FRAME_SPECS})
  endif()
  target_link_libraries(${target} PRIVATE kernel32)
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
  add_test(NAME shipped_file_${target}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/shipped_files/check_shipped_file.py
            ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>)
endfunction()
