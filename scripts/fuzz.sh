#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) in the sanitized build and runs each for SECONDS
# (default 60) on a copy of its seed corpus, in build-sanitize/fuzz/work/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET: a folder name of tests/fuzz/corpus
# Prints per target the inputs run, the size of the corpus it ends with and what it found.
# Exits non-zero when a target found a crash, a leak, undefined behaviour or a timeout; the
# input that shows it stays in the target's artifacts/ folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
source "$root/scripts/sanitize-env.sh"
"$root/scripts/install-deps.sh" --sanitize
"$root/scripts/build.sh" fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
  done
fi

found=0
printf '%-20s %12s %8s  %s\n' target inputs corpus finding
for name in "${targets[@]}"; do
  work="$BUILD_DIR/fuzz/work/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
  cp "$root/tests/fuzz/corpus/$name/"* "$work/corpus/"
  status=0
  TMPDIR="$work/tmp" "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$seconds" \
    -print_final_stats=1 -rss_limit_mb=2048 -timeout=30 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -1)
  corpus=$(find "$work/corpus" -type f | wc -l)
  finding=none
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    finding="exit $status, see $work/fuzz.log and $work/artifacts/"
    found=1
  fi
  printf '%-20s %12s %8s  %s\n' "$name" "${inputs:-?}" "$corpus" "$finding"
done
exit "$found"
