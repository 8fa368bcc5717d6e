#!/usr/bin/env bash
# Builds the fuzz targets with Clang and runs each for the given number of seconds (default 60).
# Fails on any finding; the crashing input is left in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/packages.sh
seconds="${1:-60}"
pelmora_ensure_packages tools/packages/*.txt

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
mkdir -p "$build/findings"
for target in inventory protostring deviceslong lanaddress codec dnsmessage; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n fuzz/seeds/$target/* "$corpus"/ 2>/dev/null || true
    case $target in
        inventory) cp -n tests/adb/fixtures/proto-*.txt "$corpus"/ ;;
        deviceslong) cp -n tests/adb/fixtures/devices-l-*.txt "$corpus"/ ;;
        lanaddress) cp -n tests/adb/fixtures/ip-addr-*.txt "$corpus"/ ;;
    esac
    echo "fuzz_$target: ${seconds}s"
    log="$build/fuzz_$target.log"
    if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz_$target found a fault; the input is in $build/findings" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$log"
done
