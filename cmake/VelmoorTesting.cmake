# velmoor_add_test(<name> SOURCES ... [LIBS ...] [ENVIRONMENT VAR=value ...] [ONLY win32|posix]
#                  [DISPLAY [XVFB_OPTIONS ...]])
#
# One CTest test per executable; each runs the same way on both targets (under
# Wine through the runner when cross-built). ONLY limits a test to one
# platform for code that exists only there. DISPLAY gives a native test a
# private Xvfb (tests/support/xvfb-run.sh, started with XVFB_OPTIONS); under
# Wine every test has one already.
set(VELMOOR_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/tests/bin)

function(velmoor_add_test name)
  cmake_parse_arguments(ARG "DISPLAY" "ONLY" "SOURCES;LIBS;ENVIRONMENT;XVFB_OPTIONS" ${ARGN})
  if(ARG_ONLY AND NOT ARG_ONLY STREQUAL VELMOOR_PLATFORM)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(VELMOOR_PLATFORM STREQUAL win32)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/wine_vulkan_pin_win32.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmoor_test_support velmoor_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMOOR_TEST_BIN_DIR})
  if(ARG_DISPLAY AND NOT VELMOOR_PLATFORM STREQUAL win32)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/xvfb-run.sh ${ARG_XVFB_OPTIONS} -- $<TARGET_FILE:${name}> --gtest_color=no)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  endif()
  # Exit code 77 (see tests/support/gtest_main.cpp): every test was skipped.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
