#!/bin/sh
# Builds and runs the collector's transfer benchmark: a simulated device of 100,000 records
# (or the first argument) appended to a transaction file of 1,000,000 lines (or the second).
# Goal: under 3 s.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target sbx_transfer_bench
"$build/bench/sbx_transfer_bench" "${1:-100000}" "${2:-1000000}"
