#!/bin/sh
# Builds and runs Gatrova's benchmark: the import of 100,000 lines for 1,000 persons and the
# break computation of 1,000 persons over 31 days (or the counts given as arguments), each
# against its floor: the rows it left inserted again, one statement per row. Goal: each at most 5
# times its floor.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target gatrova_bench
"$build/bench/gatrova_bench" "${1:-1000}" "${2:-100000}"
