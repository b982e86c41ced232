# Added latency and CPU of the call media path on loopback (run it with media-latency.sh).
add_executable(kivo-media-bench ${CMAKE_CURRENT_LIST_DIR}/media_latency_bench.cpp)
target_link_libraries(kivo-media-bench PRIVATE kivo_sip_media Qt6::Core Qt6::Test)
set_target_properties(kivo-media-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
