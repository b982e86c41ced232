# kivo-recents-list-bench: the Calls section's list model with 1 000 loaded calls: building it
# and reading every row as the delegates do, and the memory the built list keeps.
if(benchmark_FOUND)
  add_executable(kivo-recents-list-bench ${CMAKE_CURRENT_LIST_DIR}/recents_list_bench.cpp)
  target_link_libraries(kivo-recents-list-bench PRIVATE kivo_history_qml benchmark::benchmark)
  set_target_properties(kivo-recents-list-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
