# kivo-call-screen-bench: CPU per frame of the call screen's backgrounds, and the frames a call
# in progress draws per second.
qt_add_executable(kivo-call-screen-bench ${CMAKE_CURRENT_LIST_DIR}/call_screen_bench.cpp)
target_link_libraries(kivo-call-screen-bench PRIVATE Qt6::Quick Qt6::Qml kivo_view_fakes
  kivo_theme_qml kivo_theme_qmlplugin kivo_widgets_qml kivo_widgets_qmlplugin kivo_l10n_qml kivo_l10n_qmlplugin
  kivo_call_screen_qml kivo_call_screen_qmlplugin kivo_theme)
set_target_properties(kivo-call-screen-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
