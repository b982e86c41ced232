# kivo-glass-bench: frame times of a window full of glass panels, glass on and off.
qt_add_executable(kivo-glass-bench ${CMAKE_CURRENT_LIST_DIR}/glass_bench.cpp)
qt_add_qml_module(kivo-glass-bench
  URI Kivo.GlassBench
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  QML_FILES glass_bench/GlassBench.qml
  NO_RESOURCE_TARGET_PATH)
target_link_libraries(kivo-glass-bench PRIVATE Qt6::Quick Qt6::Qml
  kivo_theme_qml kivo_theme_qmlplugin kivo_widgets_qml kivo_widgets_qmlplugin kivo_l10n_qml kivo_l10n_qmlplugin)
set_target_properties(kivo-glass-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
