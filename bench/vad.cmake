# Speed of the local voice-activity detector with the built-in model, as a multiple of real time (counter
# x_realtime), over the synthesised test clips.
orvane_add_bench(NAME vad_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vad/VadBench.cpp
  LIBS yelm_audio)
target_compile_definitions(vad_bench PRIVATE ORVANE_VAD_TESTDATA="${PROJECT_SOURCE_DIR}/yelm/audio/testdata")
