#!/bin/sh
# Builds and runs the timesheet benchmark: the daily computation of 1,000 employees (or the
# count given) over 31 days against its floor (its rows, every column, written again with the
# same block writes), the monthly computation of the same people and the peak memory after the
# data set-up. Goals: ratio at most 3, monthly under 1 s, memory under 200 MB.
set -e
# --server [rounds]: rounds (5 unless given) of one embedded run followed by one run through the
# private database server, each pair within the same minute, then the ratio server/embedded of the
# daily and the monthly computation per round and their medians (goal: at most 1.5). A busy
# machine moves single runs by a fifth, hence the rounds.
server=0
rounds=5
if [ "$1" = "--server" ]; then
  server=1
  shift
  case "$1" in --rounds=*) rounds=${1#--rounds=}; shift ;; esac
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target timesheet_bench
persons=${1:-1000}
if [ $server = 0 ]; then
  "$build/bench/timesheet_bench" "$persons"
  exit 0
fi

seconds() { # job output -> "daily monthly"
  daily=$(echo "$2" | sed -n 's/^daily: .* in \([0-9.]*\) s$/\1/p')
  monthly=$(echo "$2" | sed -n 's/^monthly: .* in \([0-9.]*\) s,.*/\1/p')
  echo "$daily $monthly"
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
table=$(mktemp)
trap 'rm -f "$table"' EXIT
printf '%-6s %8s %6s %6s %8s %6s %6s\n' round daily server ratio monthly server ratio
i=1
while [ $i -le "$rounds" ]; do
  set -- $(seconds embedded "$("$build/bench/timesheet_bench" "$persons" 2>/dev/null)") \
         $(seconds server "$(DORVANE_BENCH_SERVER=1 "$build/bench/timesheet_bench" "$persons" 2>/dev/null)")
  daily=$(echo "$3 $1" | awk '{ printf "%.2f", $1 / $2 }')
  monthly=$(echo "$4 $2" | awk '{ printf "%.2f", $1 / $2 }')
  printf '%-6s %8s %6s %6s %8s %6s %6s\n' "$i" "$1" "$3" "$daily" "$2" "$4" "$monthly"
  echo "$daily $monthly" >>"$table"
  i=$((i + 1))
done
echo "median ratio through the server: daily $(cut -d' ' -f1 "$table" | median)," \
     "monthly $(cut -d' ' -f2 "$table" | median) (goal: at most 1.5)"
