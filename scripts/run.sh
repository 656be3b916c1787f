#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program on the embedded database.
# The program folder (Data/, Temp/, Report/, Yardim/) is run/ in the checkout unless
# DORVANE_HOME names another one. On the first start the program asks for the ADMIN
# password and creates Data/Database.gdb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
home="${DORVANE_HOME:-$root/run}"
mkdir -p "$home/Data" "$home/Temp"
for d in Report Yardim; do
  [ -e "$home/$d" ] || ln -s "$root/$d" "$home/$d"
done
export DORVANE_HOME="$home"
exec "${BUILD_DIR:-$root/build}/bin/dorvane" "$@"
