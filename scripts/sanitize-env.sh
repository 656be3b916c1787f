# Sourced by scripts/test.sh --sanitize and scripts/fuzz.sh: the sanitized build's folder,
# compiler and the sanitizers' run-time options (every finding fails the process).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build-sanitize}"
export CXX=clang++
export DORVANE_CMAKE_ARGS="-DDORVANE_SANITIZE=ON"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
