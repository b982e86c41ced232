# Added latency and CPU of the call media path on loopback (run it with media-latency.sh).
add_executable(media_latency_bench ${CMAKE_CURRENT_LIST_DIR}/media_latency_bench.cpp)
target_link_libraries(media_latency_bench PRIVATE kivo_sip_media Qt6::Core Qt6::Test)
