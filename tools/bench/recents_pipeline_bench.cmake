# The Calls list's rebuild over 5 000 loaded calls: preparing the calls, the filter, the day
# grouping with merged repeats and the folded rooms; and the filter menu's counts (aim: the
# whole rebuild within 3 ms).
if(benchmark_FOUND)
  add_executable(kivo-recents-pipeline-bench ${CMAKE_CURRENT_LIST_DIR}/recents_pipeline_bench.cpp)
  target_link_libraries(kivo-recents-pipeline-bench PRIVATE kivo_history benchmark::benchmark)
  set_target_properties(kivo-recents-pipeline-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
