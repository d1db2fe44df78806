#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 (build-fuzz/) and runs each one for a
# bounded time from its seeds in fuzz/corpus/<target>/. Any crash, sanitizer
# report, leak or time-out fails the script; the input that caused it is kept
# in build-fuzz/fuzz/crashes/<target>/ and the command to replay it is printed.
#
#   RODAVO_FUZZ_SECONDS  seconds per target (default 10)
#   RODAVO_FUZZ_TARGETS  targets to run, separated by blanks (default all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${RODAVO_FUZZ_SECONDS:-10}
targets=${RODAVO_FUZZ_TARGETS:-"fuzz_mainini fuzz_translation fuzz_numberformat fuzz_dateformat fuzz_encode64 fuzz_rowstore fuzz_quorvexfiles fuzz_velkofiles fuzz_downloads"}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRODAVO_FUZZ=ON -DRODAVO_GUI=OFF -DRODAVO_TESTS=OFF -DRODAVO_BENCH=OFF
cmake --build build-fuzz --target fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in $targets; do
    # New inputs go to the work folder, which comes first; the seeds in the
    # source tree are only read.
    work=build-fuzz/fuzz/work/$target
    crashes=build-fuzz/fuzz/crashes/$target
    mkdir -p "$work" "$crashes"
    extra=()
    if [ -f "fuzz/$target.dict" ]; then
        extra+=("-dict=fuzz/$target.dict")
    fi
    echo "== $target: ${seconds}s"
    if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -runs=50000000 -timeout=60 \
        -rss_limit_mb=3072 -max_len=8192 -print_final_stats=1 -artifact_prefix="$crashes/" \
        "${extra[@]}" "$work" "fuzz/corpus/$target" > "build-fuzz/fuzz/$target.log" 2>&1; then
        tail -n 60 "build-fuzz/fuzz/$target.log"
        echo "!! $target failed; replay with: build-fuzz/fuzz/$target $crashes/<file>" >&2
        failed+=("$target")
    else
        grep -E '^stat::number_of_executed_units|^Done ' "build-fuzz/fuzz/$target.log" || true
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz targets failed: ${failed[*]}" >&2
    exit 1
fi
