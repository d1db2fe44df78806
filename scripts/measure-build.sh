#!/usr/bin/env bash
# Measures a first build of Rodavo: configure and build from an empty build
# folder with ccache off, and print the wall time and the processor time
# (user + system of every compiler and linker run) with the machine it ran on.
#
#   scripts/measure-build.sh [program|all] [cmake options...]
#
# `program` (the default) builds what scripts/build.sh program builds; `all`
# builds everything, tests and benchmarks included. Further arguments go to
# cmake, e.g. -DRODAVO_PCH=OFF.
#
#   RODAVO_MEASURE_DIR  build folder, emptied first (default build-measure)
#   RODAVO_MEASURE_JOBS parallel jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-program}
shift || true
case "$what" in
program | all) ;;
*)
    echo "usage: $0 [program|all] [cmake options...]" >&2
    exit 2
    ;;
esac
dir=${RODAVO_MEASURE_DIR:-build-measure}
jobs=${RODAVO_MEASURE_JOBS:-$(nproc)}
export CCACHE_DISABLE=1

rm -rf "$dir"
mkdir -p "$dir"
targets=()
if [ "$what" = program ]; then
    targets=(--target program)
fi

TIMEFORMAT='%R %U %S'
configure=$({ time cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
    > "$dir/measure-configure.log" 2>&1; } 2>&1)
build=$({ time cmake --build "$dir" -j "$jobs" "${targets[@]}" > "$dir/measure-build.log" 2>&1; } 2>&1)

read -r c_wall c_user c_sys <<< "$configure"
read -r b_wall b_user b_sys <<< "$build"
cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
files=$(grep -c -E 'Building CXX object' "$dir/measure-build.log" || true)
warnings=$(grep -c -E 'warning:' "$dir/measure-build.log" || true)

awk -v what="$what" -v opts="$*" -v cpu="$cpu" -v n="$(nproc)" -v jobs="$jobs" \
    -v files="$files" -v warnings="$warnings" \
    -v cw="$c_wall" -v cu="$c_user" -v cs="$c_sys" \
    -v bw="$b_wall" -v bu="$b_user" -v bs="$b_sys" 'BEGIN {
    printf "machine:   %s, %d processors, built with -j%d\n", cpu, n, jobs
    printf "build:     %s %s (ccache off, RelWithDebInfo)\n", what, opts
    printf "configure: wall %7.1f s   cpu %7.1f s\n", cw, cu + cs
    printf "build:     wall %7.1f s   cpu %7.1f s (%.1f min)   %d files compiled, %d warnings\n",
           bw, bu + bs, (bu + bs) / 60, files, warnings
    printf "total:     wall %7.1f s   cpu %7.1f s (%.1f min)\n",
           cw + bw, cu + cs + bu + bs, (cu + cs + bu + bs) / 60
}'
