# The pipe framework's receive path: frames from a peer through a channel to its handler.
orvane_add_bench(NAME ipc_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ipc/PipeDispatch_bench.cpp
  LIBS orvane_ipc)
