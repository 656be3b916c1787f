#!/bin/sh
# Builds and runs the import benchmark at two sizes, each in a process of its own, and prints them
# side by side: 1,000 persons with 100,000 lines and 10,000 persons with 1,000,000 lines (or the
# counts given as arguments: persons and lines of the small run; the large one is ten times both).
# Each import is set against its floor in the same run: the rows it left written again with the
# programs' block writes (and, for comparison, as many rows as lines inserted one per statement).
# Goals: at most 3 times the floor at both sizes, under 200 MB peak memory.
set -e
# --server: after the embedded figures, the small run through the private database server
# (goal: under 5 times the floor measured through the server).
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
    block=$(echo "$1" | sed -n 's/^block insert: .* in \([0-9.]*\) s$/\1/p')
    ratio=$(echo "$1" | sed -n 's/^ratio: //p')
    insert=$(echo "$1" | sed -n 's/^plain insert: [0-9]* rows in \([0-9.]*\) s.*/\1/p')
    plain=$(echo "$1" | sed -n 's/^ratio to plain insert: //p')
    echo "$import $block $ratio $insert $plain"
}
echo "$small"
echo "$large"
printf '\n%-28s %12s %12s\n' "" "$lines lines" "$((lines * 10)) lines"
set -- $(figures "$small") $(figures "$large")
printf '%-28s %12s %12s\n' "import (s)" "$1" "$7"
printf '%-28s %12s %12s\n' "block insert, floor (s)" "$3" "$9"
printf '%-28s %12s %12s\n' "import / floor" "$4" "$10"
printf '%-28s %12s %12s\n' "plain insert (s)" "$5" "$11"
printf '%-28s %12s %12s\n' "import / plain insert" "$6" "$12"
printf '%-28s %12s %12s\n' "import peak memory (MB)" "$2" "$8"
printf '%-28s %12s\n' "growth for 10x the lines" "$(echo "$7 / $1" | bc -l | cut -c1-5)x"
if [ $server = 1 ]; then
    echo "== private server"
    DORVANE_BENCH_SERVER=1 "$build/bench/import_bench" "$persons" "$lines"
fi
