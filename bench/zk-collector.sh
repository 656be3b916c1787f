#!/bin/sh
# Bulk transfer benchmark of zk-collector over simulated terminals.
set -e
cd "$(dirname "$0")/.."
cmake --build build --target zk_bulk_bench
build/bench/zk_bulk_bench "$@"
