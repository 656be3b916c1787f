#!/usr/bin/env bash
# Installs what is missing, builds zk-collector and starts it with the program folder
# run-zk/ in the checkout (or ZK_HOME). Arguments are passed on (--transfer-all, --usb FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)" --target zk-collector zk-terminal-emulator
home="${ZK_HOME:-$root/run-zk}"
mkdir -p "$home"
exec "$build/bin/zk-collector" --home "$home" "$@"
