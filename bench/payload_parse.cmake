# Parsing instruction frames into typed messages, beside a bare jsoncpp parse of the same text.
orvane_add_bench(NAME spec_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/spec/MessageParse_bench.cpp
  LIBS yelm_spec)
