# Internet connectivity from rtnetlink. Included from platform/CMakeLists.txt.

add_library(orvane_connectivity ${CMAKE_CURRENT_LIST_DIR}/connectivity.cpp)
orvane_warnings(orvane_connectivity)
target_include_directories(orvane_connectivity PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orvane_connectivity PUBLIC Threads::Threads)

find_program(ORVANE_UNSHARE unshare)
if(NOT ORVANE_UNSHARE)
  set(ORVANE_UNSHARE unshare)  # util-linux; the netns tests fail clearly without it
endif()

# orvane_add_netns_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# Like orvane_add_test, but the test runs in a fresh network namespace of its own (unshare -n, needs root), so it
# may create interfaces and routes without touching the machine's network. Tests include
# platform/netns_test_support.h, whose helpers refuse to change anything outside such a namespace.
function(orvane_add_netns_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  orvane_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${T_NAME} COMMAND ${ORVANE_UNSHARE} -n $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS};netns")
endfunction()

orvane_add_test(NAME connectivity_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connectivity_test.cpp
  LIBS orvane_connectivity)

orvane_add_netns_test(NAME connectivity_netns_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connectivity_netns_test.cpp
  LIBS orvane_connectivity
  LABELS threaded)
