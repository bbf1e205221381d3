# Helpers shared by every folder's CMakeLists.txt.

# tavrilo_add_library(<target> SOURCES ... [DEPS ...])
# A static library for one source folder; the folder's parent (src/) is on the
# include path, so headers are included as "platform/vb/Variant.h".
function(tavrilo_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAVRILO_LIBRARIES ${target})
endfunction()

# tavrilo_add_test(<target> SOURCES ... [DEPS ...] [GUI])
# One GoogleTest binary, registered with CTest under a pinned environment:
# offscreen Qt, C.UTF-8 and UTC, so no test depends on the machine it runs on.
function(tavrilo_add_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main tavrilo_testmain_gui)
  else()
    set(main tavrilo_testmain_core)
  endif()
  target_link_libraries(${target} PRIVATE ${main} ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;TAVRILO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
