# Helpers shared by every area. An area builds itself by calling these from its own
# CMakeLists.txt; the only line outside it is its folder in app/CMakeLists.txt.

# kivo_core_library(<target> SOURCES ... LIBS ...)
# A plain C++ library of App's logic (no QML). It is linked into kivo_app, kivoctl and the tests.
function(kivo_core_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KIVO_CORE_LIBS ${target})
endfunction()

# kivo_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [RESOURCES ...] [LIBS ...])
# A QML module of one area, built as a static library whose plugin kivo_app imports.
function(kivo_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;LIBS;SHADERS" ${ARGN})
  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES}
    RESOURCES ${ARG_RESOURCES}
    DEPENDENCIES QtQuick
    NO_PLUGIN_OPTIONAL
  )
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Quick Qt6::Qml ${ARG_LIBS})
  if(ARG_SHADERS)
    qt_add_shaders(${target} "${target}_shaders" PREFIX "/" FILES ${ARG_SHADERS})
  endif()
  string(REPLACE "." "_" plugin_class "${ARG_URI}")
  set_property(GLOBAL APPEND PROPERTY KIVO_QML_MODULES ${target})
  set_property(GLOBAL APPEND PROPERTY KIVO_QML_PLUGIN_CLASSES "${plugin_class}Plugin")
endfunction()

# kivo_gtest(<name> [GUI] SOURCES ... LIBS ... [LABELS ...] [ENV ...] [TOOLS ...] [SEPARATE suite...] [TIMEOUT s])
# One GoogleTest executable run inside a Qt application object (QGuiApplication with GUI), as
# one ctest entry named after it: all its cases in one process (starting a process per case
# cost more than most cases). Only failures are printed in full, each under its case's name.
# TIMEOUT is for the whole executable (default 300 s). SEPARATE names test suites that get a
# process (and ctest entry) of their own. Each of TOOLS (our own programs the tests run, such
# as kivoctl) is built before the tests, which find it at KIVO_<TOOL>_PATH.
function(kivo_gtest name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV;TOOLS;SEPARATE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  foreach(tool ${ARG_TOOLS})
    add_dependencies(${name} ${tool})
    string(MAKE_C_IDENTIFIER "${tool}" id)
    string(TOUPPER "${id}" id)
    target_compile_definitions(${name} PRIVATE KIVO_${id}_PATH="$<TARGET_FILE:${tool}>")
  endforeach()
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE kivo_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE kivo_test_main)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE KIVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KIVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}" KIVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # SEPARATE suites run in a process of their own (one that changes what the process holds
  # for good, such as its session bus), the others together.
  set(entries ${name})
  if(ARG_SEPARATE)
    list(JOIN ARG_SEPARATE ".*:" others)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${others}.*)
    foreach(suite ${ARG_SEPARATE})
      add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_filter=${suite}.*)
      list(APPEND entries ${name}.${suite})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  foreach(entry ${entries})
    set_tests_properties(${entry} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "GTEST_BRIEF=1;${ARG_ENV}")
    if(ARG_LABELS)
      set_tests_properties(${entry} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()

# kivo_fuzz_test(<name> SOURCES ... [SEEDS dir...] [SECONDS n])
# A libFuzzer target over parsers of outside input, built with clang (clang-14 and
# libclang-rt-14-dev from Debian) beside the gcc build, with Qt Core only, and run for a
# bounded time as an ordinary test. Without clang or the fuzzer runtime the test is still
# there and fails, saying what is missing: scripts/setup installs both.
function(kivo_fuzz_test name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;SEEDS" ${ARGN})
  find_program(KIVO_CLANGXX NAMES clang++-14 clang++)
  file(GLOB fuzzer_rt /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a)
  if(NOT KIVO_CLANGXX OR NOT fuzzer_rt)
    set(why "clang++-14 or its fuzzer runtime (libclang-rt-14-dev) is missing; scripts/setup installs them")
    message(WARNING "${name}: ${why}")
    add_test(NAME ${name} COMMAND sh -c "echo '${why}' >&2; exit 1")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${name}er)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  set(qt_includes "$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>")
  add_custom_command(OUTPUT ${bin}
    COMMAND ${KIVO_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=undefined -DQT_CORE_LIB -DQT_NO_DEBUG
      -I${PROJECT_SOURCE_DIR}/app "-I$<JOIN:${qt_includes},;-I>"
      ${ARG_SOURCES} $<TARGET_FILE:Qt6::Core> -o ${bin}
    DEPENDS ${ARG_SOURCES}
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Building the fuzz target ${name} with clang")
  add_custom_target(${name}_build ALL DEPENDS ${bin})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      ${bin} -max_total_time=${ARG_SECONDS} -timeout=10 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/
      -rss_limit_mb=2048 -print_final_stats=1 ${corpus} ${ARG_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 90)
endfunction()

# kivo_quick_test(<name> SOURCES ... [QML_DIR <dir>] LIBS ... [LABELS ...] [TIMEOUT s])
# A Qt Quick Test executable; each tst_*.qml of QML_DIR (default: qml/ beside the CMakeLists.txt)
# becomes its own ctest entry, run offscreen with the software renderer (no glass is drawn:
# views are tested for what they show and how they answer). One of SOURCES holds
# QUICK_TEST_MAIN_WITH_SETUP; its setup prepares each file's engine (tests/support/
# quick_test_support.h, or quick_test_setup.h for the usual setup with the KivoTest singleton).
function(kivo_quick_test name)
  cmake_parse_arguments(ARG "" "QML_DIR;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_QML_DIR)
    set(ARG_QML_DIR ${CMAKE_CURRENT_SOURCE_DIR}/qml)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::Qml Qt6::QuickControls2 ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}"
    KIVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KIVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB files CONFIGURE_DEPENDS ${ARG_QML_DIR}/tst_*.qml)
  foreach(f ${files})
    get_filename_component(base ${f} NAME_WE)
    add_test(NAME ${name}.${base} COMMAND ${name} -input ${f} -platform offscreen)
    set(props TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QUICK_BACKEND=software")
    if(ARG_LABELS)
      list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    set_tests_properties(${name}.${base} PROPERTIES ${props})
  endforeach()
endfunction()

# kivo_gallery_check(<name> FIXTURES ... [SIZES WxH...] [THEMES ...] [FORMS ...] [TIMEOUT s])
# The gallery fixtures of an area rendered in every combination of the lists (default: 1200x780
# and 420x780, dark, glass), each shot failing on a QML warning, a blank view or a text that
# overflows its box (kivo-gallery --check). One ctest entry per language, each one process
# for all of its shots; the pictures stay in the build folder for a look at a failure.
function(kivo_gallery_check name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "FIXTURES;SIZES;THEMES;FORMS" ${ARGN})
  foreach(list_name SIZES THEMES FORMS)
    if(NOT ARG_${list_name})
      set(defaults_SIZES 1200x780 420x780)
      set(defaults_THEMES dark)
      set(defaults_FORMS glass)
      set(ARG_${list_name} ${defaults_${list_name}})
    endif()
    list(JOIN ARG_${list_name} "," ${list_name}_joined)
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  foreach(language en fa)
    add_test(NAME ${name}.${language}
      COMMAND $<TARGET_FILE:kivo-gallery> --check --size ${SIZES_joined} --language ${language}
        --theme ${THEMES_joined} --form ${FORMS_joined} --out ${CMAKE_CURRENT_BINARY_DIR}/${name} ${ARG_FIXTURES})
    set_tests_properties(${name}.${language} PROPERTIES LABELS gui TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()
