#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, database and window tests).
#   scripts/test.sh [CTEST ARGS]             the normal build in build/
#   scripts/test.sh --sanitize [CTEST ARGS]  a clang build with AddressSanitizer and
#                                            UndefinedBehaviorSanitizer in build-sanitize/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--sanitize" ]; then
  shift
  "$root/scripts/install-deps.sh" --sanitize
  source "$root/scripts/sanitize-env.sh"
else
  "$root/scripts/install-deps.sh"
fi
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j2 "$@"
