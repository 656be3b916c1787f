#!/usr/bin/env bash
# Installs what is missing, builds sbx-collector and starts it on the program folder
# run/sbx-collector in the checkout (or SBX_HOME). Arguments are passed on, e.g. --transfer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target sbx-collector -j"$(nproc)"
home="${SBX_HOME:-$root/run/sbx-collector}"
mkdir -p "$home"
exec "$build/bin/sbx-collector" --home "$home" "$@"
