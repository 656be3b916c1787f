#!/bin/sh
# The daily computation of 1,000 employees (or the count given) over 31 days from another desk
# of the office network against the same computation on the desk that holds the data (its own
# server, loopback), in the same run: a server namespace and a client namespace on a private
# veth link, rounds alternating between the two, then the median ratio (goal: at most 1.5).
# Needs root (network namespaces). Everything it makes is removed on every way out.
set -e
persons=${1:-1000}
rounds=${ROUNDS:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cli="$build/bin/dorvane-cli"
cmake --build "$build" --target dorvane-cli >/dev/null
srv=dvnet-bench-srv
desk=dvnet-bench-c1
work=$(mktemp -d /tmp/dvnet-bench.XXXXXX)
cleanup() {
  DORVANE_HOME="$work/server" ip netns exec $srv "$cli" server stop >/dev/null 2>&1 || true
  ip netns del $srv 2>/dev/null || true
  ip netns del $desk 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
ip netns del $srv 2>/dev/null || true
ip netns del $desk 2>/dev/null || true
ip netns add $srv
ip netns add $desk
ip -n $srv link add dvnbs type veth peer name dvnbc netns $desk
ip -n $srv addr add 10.254.80.1/24 dev dvnbs
ip -n $desk addr add 10.254.80.2/24 dev dvnbc
for ns in $srv $desk; do ip -n $ns link set lo up; done
ip -n $srv link set dvnbs up
ip -n $desk link set dvnbc up

mkdir -p "$work/server" "$work/desk"
printf 'Gizli-Parola-1\n' >"$work/admin.pw"
export DORVANE_PASSWORD=Gizli-Parola-1
at_server() { DORVANE_HOME="$work/server" ip netns exec $srv "$cli" "$@"; }
at_desk() { DORVANE_HOME="$work/desk" ip netns exec $desk "$cli" "$@"; }
echo "sample company of $persons persons..."
at_server demo --database "$work/server/Data/Database.gdb" --admin-password-file "$work/admin.pw" \
  --persons "$persons" --month 03.2026 >/dev/null
code=$(at_server server share --address 10.254.80.1 --port 30581 | tail -n 1)
echo "$code" | at_desk connect >/dev/null

seconds() { # runs the daily computation of March, prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" daily --from 01.03.2026 --to 31.03.2026 --user ADMIN >/dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratios=$work/ratios
printf '%-6s %10s %10s %6s\n' round loopback network ratio
i=1
while [ $i -le "$rounds" ]; do
  local_s=$(seconds at_server)
  network_s=$(seconds at_desk)
  ratio=$(echo "$network_s $local_s" | awk '{ printf "%.2f", $1 / $2 }')
  printf '%-6s %10s %10s %6s\n' "$i" "$local_s" "$network_s" "$ratio"
  echo "$ratio" >>"$ratios"
  i=$((i + 1))
done
echo "median ratio network/loopback: $(median <"$ratios") (goal: at most 1.5)"
