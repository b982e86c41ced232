# The chat screen's model over a conversation of 5 000 messages: opening it, and paging it back
# 100 messages at a time as a reader scrolls up (model work per page), with the resident memory
# once the whole conversation is loaded.
if(benchmark_FOUND)
  add_executable(kivo-chat-screen-bench ${CMAKE_CURRENT_LIST_DIR}/chat_screen_bench.cpp)
  target_link_libraries(kivo-chat-screen-bench PRIVATE kivo_inbox_qml kivo_chat_fakes benchmark::benchmark)
  set_target_properties(kivo-chat-screen-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
