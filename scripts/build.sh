#!/usr/bin/env bash
# Configures and builds everything in build/ (or $BUILD_DIR); scripts/build.sh TARGET... builds
# just those targets and what they need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout, so that another clone of it reuses the same cache; the
  # sloppiness lets the cache serve objects compiled with the tests' precompiled header.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  # DORVANE_CMAKE_ARGS: further options of a first configuration (scripts/sanitize-env.sh).
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${DORVANE_CMAKE_ARGS:-}
fi
cmake --build "$build" -j"$(nproc)" ${1:+--target "$@"}
