#!/bin/sh
# Builds and runs the timesheet benchmark: the daily computation of 1,000 employees (or the
# count given) over 31 days against as many plain inserts, the monthly computation of the same
# people and the peak memory. Goals: ratio at most 3, monthly under 1 s, memory under 200 MB.
set -e
# --server: after the embedded figures, the same measurement through the private database server.
server=0
if [ "$1" = "--server" ]; then server=1; shift; fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target timesheet_bench
echo "== embedded engine"
"$build/bench/timesheet_bench" "${1:-1000}"
if [ $server = 1 ]; then
  echo "== private server"
  DORVANE_BENCH_SERVER=1 "$build/bench/timesheet_bench" "${1:-1000}"
fi
