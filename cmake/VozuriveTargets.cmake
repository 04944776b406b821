# Shared settings for the project's own targets: strict warnings, treated as errors.
function(vozurive_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
endfunction()

# Adds one QtTest executable per test source: tests/<area>/tst_<name>.cpp becomes the test
# "<area>.<name>". Extra link libraries follow LIBS; every test runs on the offscreen platform.
function(vozurive_add_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES_EXTRA" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(source ${test_sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "^tst_" "" name ${stem})
    set(target test_${area}_${name})
    add_executable(${target} ${source} ${ARG_SOURCES_EXTRA})
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${target} PRIVATE
      VOZURIVE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    vozurive_strict_warnings(${target})
    add_test(NAME ${area}.${name} COMMAND ${target})
    set_tests_properties(${area}.${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 60)
  endforeach()
endfunction()
