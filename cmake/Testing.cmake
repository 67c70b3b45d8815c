# GoogleTest on both targets: the host uses the installed package, the
# Windows build compiles Debian's googletest sources with the cross compiler.
enable_testing()
include(GoogleTest)

if(WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # gtest's own sources are not ours to warn about.
  foreach(t gtest gtest_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
  set(PAGEMINT_GTEST_LIBS gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  set(PAGEMINT_GTEST_LIBS GTest::gtest GTest::gtest_main)
endif()

# pagemint_add_test(name SOURCES ... LIBS ...)
# One GoogleTest program; on the Windows build CTest runs it under Wine.
function(pagemint_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE project_options ${T_LIBS} ${PAGEMINT_GTEST_LIBS})
  # One CTest entry per program keeps Wine start-ups few.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
