# DORVANE_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), and with libFuzzer's coverage hooks, so that the fuzz targets of tests/fuzz link
# against the same objects as the suite the sanitizers check. scripts/test.sh --sanitize and
# scripts/fuzz.sh configure such a build in build-sanitize/.
option(DORVANE_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer hooks" OFF)
if(DORVANE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DORVANE_SANITIZE needs clang (libFuzzer): configure with CXX=clang++")
  endif()
  set(DORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                              -fno-omit-frame-pointer)
  add_compile_options(${DORVANE_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${DORVANE_SANITIZER_FLAGS})
  # CTest runs every test program through this script, which fails the test on a report of
  # the test or of any program it starts.
  set(DORVANE_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/sanitize/run-test.sh)
endif()
