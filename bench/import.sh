#!/bin/sh
# Builds and runs the import benchmark at two sizes, each in a process of its own, and prints them
# side by side: 1,000 persons with 100,000 lines and 10,000 persons with 1,000,000 lines (or the
# counts given as arguments: persons and lines of the small run; the large one is ten times both).
# Each import is set against a plain insert of as many rows in the same run.
# Goals: at most 3 times the plain insert at both sizes, under 200 MB peak memory.
set -e
# --server: after the embedded figures, the small run through the private database server
# (goal: under 5 times the plain insert measured through the server).
server=0
if [ "$1" = "--server" ]; then server=1; shift; fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target import_bench
persons=${1:-1000}
lines=${2:-100000}
echo "== embedded engine"
small=$("$build/bench/import_bench" "$persons" "$lines")
large=$("$build/bench/import_bench" $((persons * 10)) $((lines * 10)))
figures() {
    import=$(echo "$1" | sed -n 's/^import: [0-9]* lines in \([0-9.]*\) s.*peak memory \([0-9]*\) MB.*/\1 \2/p')
    insert=$(echo "$1" | sed -n 's/^plain insert: [0-9]* rows in \([0-9.]*\) s.*/\1/p')
    ratio=$(echo "$1" | sed -n 's/^ratio: //p')
    echo "$import $insert $ratio"
}
echo "$small"
echo "$large"
printf '\n%-28s %12s %12s\n' "" "$lines lines" "$((lines * 10)) lines"
set -- $(figures "$small") $(figures "$large")
printf '%-28s %12s %12s\n' "import (s)" "$1" "$5"
printf '%-28s %12s %12s\n' "plain insert (s)" "$3" "$7"
printf '%-28s %12s %12s\n' "import / plain insert" "$4" "$8"
printf '%-28s %12s %12s\n' "import peak memory (MB)" "$2" "$6"
printf '%-28s %12s\n' "growth for 10x the lines" "$(echo "$5 / $1" | bc -l | cut -c1-5)x"
if [ $server = 1 ]; then
    echo "== private server"
    DORVANE_BENCH_SERVER=1 "$build/bench/import_bench" "$persons" "$lines"
fi
