# GoogleTest on both targets: the host uses the installed package, the
# Windows build (and the 32-bit x87 build) compiles Debian's googletest
# sources with its own compiler and options.
enable_testing()
include(GoogleTest)

if(WIN32 OR PAGEMINT_BUILD_GTEST)
  # The Windows build has no pthreads (win32 thread model).
  if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  else()
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # gtest's own sources are not ours to warn about.
  foreach(t gtest gtest_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
  if(WIN32)
    # The win32 thread model has no std::mutex: GoogleTest's Notification
    # comes from cmake/gtest_win32/ instead.
    target_sources(gtest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtest_win32/notification.cpp)
    target_compile_definitions(gtest PUBLIC GTEST_HAS_NOTIFICATION_=1)
    target_compile_options(gtest PUBLIC -include ${CMAKE_CURRENT_LIST_DIR}/gtest_win32/notification.h)
  endif()
  set(PAGEMINT_GTEST_LIBS gtest gtest_main)
else()
  find_package(GTest REQUIRED)
  set(PAGEMINT_GTEST_LIBS GTest::gtest GTest::gtest_main)
endif()

# The host build whose programs (render_dump, umbracast) the cross-built
# tests compare this build's results with.
if(CMAKE_CROSSCOMPILING)
  set(PAGEMINT_HOST_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/host" CACHE PATH
      "Host build folder whose programs the cross-built tests compare this build's results with")
endif()

# pagemint_add_wine_test(NAME name COMMAND command... [TIMEOUT seconds]
#                        [WORKING_DIRECTORY folder])
# A test that runs Windows programs under Wine. CTest starts it through
# tools/wine/isolated.sh, which gives it a copy of the session's fresh prefix
# and a display of its own, so that Wine tests run in parallel and none sees
# what another left behind. COMMAND names built programs with
# $<TARGET_FILE:...>; it runs them with ${PAGEMINT_WINE_RUN} (or
# tools/wine/run.sh), all in the test's one prefix. Run the tests inside
# tools/wine/session.sh, which makes that prefix once per run.
set(PAGEMINT_WINE_ISOLATED ${PROJECT_SOURCE_DIR}/tools/wine/isolated.sh)
set(PAGEMINT_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine/run.sh)
function(pagemint_add_wine_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${PAGEMINT_WINE_ISOLATED} ${T_COMMAND}
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS wine)
endfunction()

# pagemint_add_test(name SOURCES ... LIBS ...)
# One GoogleTest program; on the Windows build CTest runs it under Wine.
function(pagemint_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE project_options ${T_LIBS} ${PAGEMINT_GTEST_LIBS})
  # One CTest entry per program keeps Wine start-ups few.
  if(WIN32)
    pagemint_add_wine_test(NAME ${name}
      COMMAND ${PAGEMINT_WINE_RUN} $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
endfunction()
