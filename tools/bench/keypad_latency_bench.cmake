# Time from a key press to its sound at the speaker (run it with keypad-latency.sh).
add_executable(kivo-keypad-bench ${CMAKE_CURRENT_LIST_DIR}/keypad_latency_bench.cpp)
target_link_libraries(kivo-keypad-bench PRIVATE kivo_audio Qt6::Multimedia)
set_target_properties(kivo-keypad-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
