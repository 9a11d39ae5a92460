include(GoogleTest)

# bluff_add_test(NAME name LABEL unit|integration|ui|slow SOURCES ... LIBS ...)
# One GoogleTest executable; each test case becomes a CTest test carrying the label.
function(bluff_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The `unit_tests` target builds just these, for the sanitizer run of the unit tests.
  if(T_LABEL STREQUAL "unit")
    set_property(GLOBAL APPEND PROPERTY BLUFF_UNIT_TEST_TARGETS ${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# bluff_add_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark program under bench/.
function(bluff_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT BLUFF_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
