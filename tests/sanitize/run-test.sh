#!/usr/bin/env bash
# Runs one test program of the sanitized build (CTest's command there). The sanitizers of the
# test and of every program it starts (the command line, collectors, an emulator, helpers)
# write their reports into a folder of this run, not onto stderr: a report of a child that the
# test does not watch, or whose output it swallows, still fails the test. Every report found
# is printed.
set -u
# The run-time options of scripts/sanitize-env.sh, also when CTest is started without them.
[ -n "${LSAN_OPTIONS:-}" ] || source "$(dirname "$0")/../../scripts/sanitize-env.sh"
reports="$(mktemp -d "${TMPDIR:-/tmp}/dorvane-sanitize-reports.XXXXXX")"
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$reports/report:log_exe_name=1"
"$@"
code=$?
shopt -s nullglob
found=("$reports"/report*)
[ ${#found[@]} -eq 0 ] && exit "$code"
for report in "${found[@]}"; do
  echo "=== sanitizer report: ${report##*/report.}" >&2
  cat "$report" >&2
done
echo "=== ${#found[@]} sanitizer report(s); the test fails (exit code $code)" >&2
exit 1
