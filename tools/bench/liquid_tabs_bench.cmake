# kivo-tabs-bench: frame times of the navigation bar's loupe tab bar while the loupe follows a
# dragging finger, next to still frames of the same window (glass on).
qt_add_executable(kivo-tabs-bench ${CMAKE_CURRENT_LIST_DIR}/liquid_tabs_bench.cpp)
qt_add_qml_module(kivo-tabs-bench
  URI Kivo.TabsBench
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  QML_FILES liquid_tabs_bench/TabsBench.qml
  NO_RESOURCE_TARGET_PATH)
target_link_libraries(kivo-tabs-bench PRIVATE Qt6::Quick Qt6::Qml
  kivo_theme_qml kivo_theme_qmlplugin kivo_widgets_qml kivo_widgets_qmlplugin kivo_l10n_qml kivo_l10n_qmlplugin
  kivo_liquid_tabs_qml kivo_liquid_tabs_qmlplugin)
set_target_properties(kivo-tabs-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
