# kivo-search-bench: one keystroke of the global search over a large office.
if(benchmark_FOUND)
  add_executable(kivo-search-bench ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
  target_link_libraries(kivo-search-bench PRIVATE kivo_shell_keys benchmark::benchmark)
  set_target_properties(kivo-search-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
