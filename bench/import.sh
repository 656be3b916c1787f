#!/bin/sh
# Builds and runs the import benchmark: 100,000 lines for 1,000 persons (or the counts given as
# arguments) against as many plain inserts. Goal: at most 5 times the inserts, under 15 s.
set -e
# --server: after the embedded figures, the same measurement through the private database server.
server=0
if [ "$1" = "--server" ]; then server=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target import_bench
echo "== embedded engine"
"$build/bench/import_bench" "${1:-1000}" "${2:-100000}"
if [ $server = 1 ]; then
  echo "== private server"
  DORVANE_BENCH_SERVER=1 "$build/bench/import_bench" "${1:-1000}" "${2:-100000}"
fi
