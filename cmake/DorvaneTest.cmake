# dorvane_add_test(NAME name LABEL unit|db|gui SOURCES ... LIBS ...)
# Registers a GoogleTest executable with CTest. gui tests run headless.
# A test that cannot run exits with 77, which CTest reports as skipped.
# Test code is compiled without optimisation: half the compile time, while the code under test
# keeps the build's optimisation in its libraries. With SHARED_HEADERS the target also reads the
# test headers precompiled once for testsupport (not in the sanitized clang build, where a
# precompiled header must match each target's definitions exactly).
function(dorvane_test_code target)
  cmake_parse_arguments(C "SHARED_HEADERS" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -O0)
  if(C_SHARED_HEADERS AND NOT DORVANE_SANITIZE)
    target_precompile_headers(${target} REUSE_FROM testsupport)
  endif()
endfunction()

function(dorvane_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  dorvane_test_code(${T_NAME} SHARED_HEADERS)
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest)
  add_test(NAME ${T_NAME} COMMAND ${DORVANE_TEST_LAUNCHER} $<TARGET_FILE:${T_NAME}>)
  # A program folder outside DORVANE_HOME is the per-user one: keep it inside the build.
  set(env "DORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/xdg")
  if(T_LABEL STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} SKIP_RETURN_CODE 77
                       ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
