#!/bin/sh
# zk-collector benchmarks: a bulk transfer over simulated terminals (default 5 devices of
# 20,000 records) and a record log read from the terminal emulator over loopback (default
# 100,000 records) by the collector and by node-zklib side by side.
#   bench/zk-collector.sh                 both
#   bench/zk-collector.sh bulk [DEVICES RECORDS]
#   bench/zk-collector.sh network [RECORDS]
set -e
cd "$(dirname "$0")/.."
what="${1:-all}"
[ $# -gt 0 ] && shift
if [ "$what" = all ] || [ "$what" = bulk ]; then
  cmake --build build --target zk_bulk_bench
  build/bench/zk_bulk_bench "$@"
fi
if [ "$what" = all ] || [ "$what" = network ]; then
  cmake --build build --target zk_network_bench
  scripts/install-zk-test-peers.sh build/zk-test-peers || true
  build/bench/zk_network_bench "$@"
fi
