#!/bin/sh
# Builds and runs the personnel browser benchmark: opening and listing with 10,000 persons
# (or the count given as the first argument) must stay under one second.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target personnel_browser_bench
"$build/bench/personnel_browser_bench" "${1:-10000}"
