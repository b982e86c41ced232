# kivo-directory-bench: the directory of 10 000 colleagues, filtered per keystroke and read
# row by row as a scroll through the whole list reads it.
if(benchmark_FOUND)
  add_executable(kivo-directory-bench ${CMAKE_CURRENT_LIST_DIR}/directory_bench.cpp)
  target_link_libraries(kivo-directory-bench PRIVATE kivo_directory_qml benchmark::benchmark)
  set_target_properties(kivo-directory-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
