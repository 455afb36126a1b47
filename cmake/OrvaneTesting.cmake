include(CTest)

# GoogleTest is built from Debian's sources so that it carries the same sanitizer flags as the code under test.
if(BUILD_TESTING AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# Cross-built for Windows, the tests run under Wine (the toolchain file's emulator) in a Wine prefix of the build
# tree. Start `wineserver -p` with that WINEPREFIX before ctest and `wineserver -k` after, or every test pays
# for a server start (scripts/test does).
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(ORVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix the tests run in")
  set(ORVANE_TEST_ENVIRONMENT "WINEPREFIX=${ORVANE_WINEPREFIX};WINEDEBUG=-all")
endif()

find_program(ORVANE_UNSHARE unshare)
if(NOT ORVANE_UNSHARE)
  set(ORVANE_UNSHARE unshare)  # util-linux; the network-namespace tests fail clearly without it
endif()

# orvane_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [NETNS] [ARGS ...])
# One executable per unit; labels select jobs (for example "threaded" runs again under ThreadSanitizer).
# NETNS runs the test in a fresh network namespace of its own (unshare -n, needs root), so it may create interfaces
# and routes without touching the machine's network; such tests use platform/netns_test_support.h, whose helpers
# refuse to change anything outside such a namespace. They carry the label "netns".
function(orvane_add_test)
  cmake_parse_arguments(T "NETNS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  orvane_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(T_NETNS)
    add_test(NAME ${T_NAME} COMMAND ${ORVANE_UNSHARE} -n $<TARGET_FILE:${T_NAME}> ${T_ARGS})
    list(APPEND T_LABELS netns)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  if(ORVANE_TEST_ENVIRONMENT)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${ORVANE_TEST_ENVIRONMENT}")
  endif()
endfunction()
