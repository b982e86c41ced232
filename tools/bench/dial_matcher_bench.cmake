# The dial matcher over 1 000 and 10 000 candidates, once per keystroke of a typed number and a
# typed name (aim: at most 0.5 ms at 1 000 and 2 ms at 10 000).
if(benchmark_FOUND)
  add_executable(kivo-dial-matcher-bench ${CMAKE_CURRENT_LIST_DIR}/dial_matcher_bench.cpp)
  target_link_libraries(kivo-dial-matcher-bench PRIVATE kivo_calls benchmark::benchmark)
  set_target_properties(kivo-dial-matcher-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
