# How soon an event posted around a (re)connection reaches the local test cloud.
orvane_add_bench(NAME connection_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/connection/EventWakeup_bench.cpp
  LIBS yelm_engine orvane_testcloud_fixture)
