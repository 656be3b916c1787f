#!/usr/bin/env bash
# Installs into DIR the clients of the terminals' network protocol that others wrote, which the
# zk-collector tests and bench/zk-collector.sh use as peers of the terminal emulator: the npm
# packages pinned in tests/zk-collector/peers (package-lock.json), without running any package
# script. Writes DIR/status:
#   ok           installed
#   unreachable  the npm registry cannot be reached: the tests that need the clients are skipped
#   no-npm       node or npm is missing (outside CI; scripts/install-deps.sh installs them)
# Exits non-zero when the install fails although the registry answers, and under CI=true when
# node or npm is missing.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:?usage: install-zk-test-peers.sh DIR}"
src="$root/tests/zk-collector/peers"
mkdir -p "$dir"
status() { printf '%s\n' "$1" >"$dir/status"; }

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "node or npm is not installed (scripts/install-deps.sh installs them)" >&2
  status no-npm
  [ "${CI:-}" = true ] && exit 1
  exit 0
fi
if [ "$(cat "$dir/status" 2>/dev/null)" = ok ] && cmp -s "$src/package-lock.json" "$dir/package-lock.json"; then
  exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dir/"
if (cd "$dir" && timeout 240 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
  status ok
  exit 0
fi
if timeout 30 npm ping --loglevel=error >/dev/null 2>&1; then
  echo "npm ci failed although the npm registry answers" >&2
  status failed
  exit 1
fi
echo "the npm registry cannot be reached: the tests with third-party clients are skipped" >&2
status unreachable
exit 0
