#!/bin/sh
# Builds and runs the Logo transfer benchmark: the transfer file of 1,000 persons (or the count
# given) with 12 payroll items in both time formats, against as many plain inserts. Goal: each
# format under one second.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target logo_transfer_bench
"$build/bench/logo_transfer_bench" "${1:-1000}"
