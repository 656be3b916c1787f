#!/bin/sh
# Builds and runs the unattended collection benchmark: `dorvane-cli collect` over ten simulated
# terminals (five per collector) with 10,000 records each (or the count given), end to end through
# the private server, set against `dorvane-cli import` of the same lines alone in the same run.
# Goal: collect at most 3 times the import alone.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target collect_bench
"$build/bench/collect_bench" "${1:-10000}"
