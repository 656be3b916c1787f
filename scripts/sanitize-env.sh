# Sourced by scripts/test.sh --sanitize and scripts/fuzz.sh: the sanitized build's folder,
# compiler and the sanitizers' run-time options (every finding fails the process).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build-sanitize}"
export CXX=clang++
export DORVANE_CMAKE_ARGS="-DDORVANE_SANITIZE=ON"
# intercept_tls_get_addr=0: clang 14's leak checker misreads glibc 2.36's dynamic thread-local
# blocks of libraries loaded at run time (Firebird's engine and plugins, Qt's) and then
# crashes in its own tracer ("Tracer caught signal 11") at the end of a process that passed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
