# How soon the far end hears a real microphone once the call is up (run it with mic-start.sh).
add_executable(kivo-mic-start-bench ${CMAKE_CURRENT_LIST_DIR}/mic_start_bench.cpp)
target_link_libraries(kivo-mic-start-bench PRIVATE kivo_sip_media Qt6::Core Qt6::Test)
set_target_properties(kivo-mic-start-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
