#!/bin/sh
# The ten-times runs: the monthly computation of 1,000 and 10,000 employees side by side, the
# timesheet review report of 1,000 employees over 31 days, the personnel browser with 100,000
# persons and the import of 100,000 and 1,000,000 lines. Goals: monthly 10,000 under 3 s and at
# most 12 times the 1,000 run; review report under 3 s and 150 MB; browser under 1 s; import of
# 1,000,000 lines at most 3 times its plain insert and under 200 MB.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export DORVANE_SOURCE_DIR="$root"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target timesheet_bench personnel_browser_bench import_bench >/dev/null

monthly() {
    "$build/bench/timesheet_bench" "$1" | sed -n 's/^monthly: [0-9]* employees in \([0-9.]*\) s.*/\1/p'
}
one=$(monthly 1000)
ten=$(monthly 10000)
echo "monthly: 1,000 employees $one s, 10,000 employees $ten s, ratio $(awk "BEGIN{printf \"%.1f\", $ten / $one}") (goal: 10,000 under 3 s, ratio at most 12)"
"$build/bench/timesheet_bench" 1000 review
"$build/bench/personnel_browser_bench" 100000
"$root/bench/import.sh"
