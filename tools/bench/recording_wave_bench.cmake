# kivo-recording-wave-bench: the waveform of a one-hour 48 kHz stereo recording (aim: at most
# 50 ms warm, and under 10 MB more resident memory).
if(benchmark_FOUND)
  add_executable(kivo-recording-wave-bench ${CMAKE_CURRENT_LIST_DIR}/recording_wave_bench.cpp)
  target_link_libraries(kivo-recording-wave-bench PRIVATE kivo_recording benchmark::benchmark)
  set_target_properties(kivo-recording-wave-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
