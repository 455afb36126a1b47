# The push path end to end through liborvane_push.so, beside the floor of its unavoidable steps (a driver of
# its own, not a Google Benchmark: it runs processes and a cloud). Its own directory: the module reads its
# settings beside the host executable.
find_package(OpenSSL REQUIRED)
add_executable(push_bench
  ${CMAKE_CURRENT_SOURCE_DIR}/push/PushBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/push/BenchClient.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/push/FloorSocket.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/push/PushFrames.cpp)
orvane_warnings(push_bench)
target_include_directories(push_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(push_bench PRIVATE orvane_push orvane_fake_account_service orvane_testcloud_fixture
  orvane_platform PkgConfig::JSONCPP OpenSSL::SSL Threads::Threads)
set_target_properties(push_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/push)
# A short run in CI: every piece works and every push reaches all four clients. Nothing here is timed.
add_test(NAME push_bench_smoke COMMAND push_bench --smoke)
set_tests_properties(push_bench_smoke PROPERTIES TIMEOUT 180 LABELS bench)

# The push's own steps on the way through the engine, one at a time.
orvane_add_bench(NAME push_steps_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/push/ReceiveSteps_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/push/PushFrames.cpp
  LIBS yelm_engine yelm_spec yelm_base)
