#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test.
set -euo pipefail
PKGS=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6sql6-sqlite libgl-dev
  qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libxlsxwriter-dev libsodium-dev libgtest-dev
  xvfb xauth x11-utils fonts-dejavu-core poppler-utils libreoffice-calc-nogui
  desktop-file-utils dpkg-dev lintian
  nodejs
  systemd iproute2
)
# The zk-collector tests read the terminal emulator with npm clients (scripts/install-zk-test-peers.sh);
# some builds of nodejs bring npm along.
command -v npm >/dev/null || PKGS+=(npm)
# --sanitize: clang with its sanitizer and libFuzzer run-times (scripts/test.sh --sanitize, fuzz.sh),
# and llvm's llvm-symbolizer, which puts function names and lines into the sanitizers' reports.
[ "${1:-}" = "--sanitize" ] && PKGS+=(clang libclang-rt-dev llvm)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
