# Speed of the local voice-activity detector, as a multiple of real time (counter x_realtime).
orvane_add_bench(NAME vad_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vad/VadBench.cpp
  LIBS yelm_audio yelm_audio_testing)
