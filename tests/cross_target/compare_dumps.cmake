# Runs the host build's render_dump and a 32-bit build's (the Windows build's
# under Wine, the x87 Linux build's under qemu), then has the host program
# compare the two dumps case by case.
#   HOST_DUMP      the host build's render_dump program
#   TARGET_DUMP    this build's render_dump
#   EMULATOR       how to run it (tools/wine/run.sh, qemu-i386 -cpu pentium2;
#                  empty to run it natively)
#   WORK_DIR       where the dumps are written
#   SPAN_OPS       the span operations that this build's render_dump must
#                  report having chosen ("sse2", "mmx", "scalar"; a
#                  regular expression, such as "avx2|sse2")
#   PIN_SPAN_OPS   span operations to ask for (render_dump --span-ops), or
#                  "-" (or unset) for the widest the processor runs
if(NOT EXISTS "${HOST_DUMP}")
  message(FATAL_ERROR
    "The host build's render_dump is missing: ${HOST_DUMP}\n"
    "Build the host first (cmake --build --preset host, or --target render_dump in that build folder), "
    "or point PAGEMINT_HOST_BUILD_DIR at a host build folder.")
endif()

get_filename_component(target_name "${TARGET_DUMP}" NAME_WE)
set(pin_arguments)
if(DEFINED PIN_SPAN_OPS AND NOT PIN_SPAN_OPS STREQUAL "-")
  set(pin_arguments --span-ops ${PIN_SPAN_OPS})
  # Its own files, so that it can run beside the unpinned comparison.
  set(target_name "${target_name}_${PIN_SPAN_OPS}")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")
set(target_out "${WORK_DIR}/${target_name}_target.bin")
set(host_out "${WORK_DIR}/${target_name}_host.bin")
file(REMOVE "${host_out}" "${target_out}")

execute_process(COMMAND "${HOST_DUMP}" "${host_out}" RESULT_VARIABLE host_result)
if(NOT host_result EQUAL 0)
  message(FATAL_ERROR "The host render_dump failed: ${host_result}")
endif()

# The program writes its relative output name in the working folder.
execute_process(COMMAND ${EMULATOR} "${TARGET_DUMP}" ${pin_arguments} ${target_name}_target.bin
  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE target_result OUTPUT_VARIABLE target_output)
message("${target_output}")
if(NOT target_result EQUAL 0 OR NOT EXISTS "${target_out}")
  message(FATAL_ERROR "This build's render_dump failed under ${EMULATOR}: ${target_result}")
endif()
if(NOT target_output MATCHES "span operations (${SPAN_OPS})\r?\n")
  message(FATAL_ERROR "This build's render_dump did not run the ${SPAN_OPS} span operations")
endif()

execute_process(COMMAND "${HOST_DUMP}" --compare "${host_out}" "${target_out}" RESULT_VARIABLE compare_result)
if(NOT compare_result EQUAL 0)
  message(FATAL_ERROR "${TARGET_DUMP} renders other shadow bytes than the host build")
endif()
