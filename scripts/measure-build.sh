#!/usr/bin/env bash
# Measures a first build of Rodavo: configure and build from an empty build
# folder with ccache off, and print the wall time and the processor time
# (user + system of every compiler and linker run) with the machine it ran on.
#
#   scripts/measure-build.sh [program|all|sanitize|fuzz|test] [cmake options...]
#
# Each configures as the scripts do:
#   program   what scripts/build.sh program builds (what scripts/run.sh needs)
#   all       what scripts/build.sh builds: everything, tests and benchmarks
#   sanitize  the sanitizer build of scripts/test.sh
#   fuzz      the fuzz targets of scripts/fuzz.sh
#   test      all, sanitize and fuzz one after the other: every build of
#             scripts/test.sh, with their sum
# Further arguments go to every cmake configure, e.g. -DRODAVO_PCH=OFF, or
# -DCMAKE_CXX_COMPILER=g++ to measure another compiler.
#
#   RODAVO_MEASURE_DIR  build folder prefix, emptied first (default build-measure)
#   RODAVO_MEASURE_JOBS parallel jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-program}
shift || true
case "$what" in
program | all | sanitize | fuzz) builds=("$what") ;;
test) builds=(all sanitize fuzz) ;;
*)
    echo "usage: $0 [program|all|sanitize|fuzz|test] [cmake options...]" >&2
    exit 2
    ;;
esac
prefix=${RODAVO_MEASURE_DIR:-build-measure}
jobs=${RODAVO_MEASURE_JOBS:-$(nproc)}
export CCACHE_DISABLE=1
TIMEFORMAT='%R %U %S'
cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "machine:   $cpu, $(nproc) processors, $(awk '/^MemTotal/ { printf "%.0f", $2 / 1048576 }' /proc/meminfo) GiB, built with -j$jobs, ccache off"

sum_wall=0
sum_cpu=0
for build in "${builds[@]}"; do
    dir=$prefix
    if [ ${#builds[@]} -gt 1 ]; then
        dir=$prefix-$build
    fi
    configure=(-G Ninja -DCMAKE_CXX_COMPILER=clang++-16)
    targets=()
    case "$build" in
    program)
        configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
        targets=(--target program)
        ;;
    all) configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) configure+=(-DCMAKE_BUILD_TYPE=Debug -DRODAVO_SANITIZE=ON -DRODAVO_GUI=OFF) ;;
    fuzz)
        configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRODAVO_FUZZ=ON -DRODAVO_GUI=OFF
            -DRODAVO_TESTS=OFF -DRODAVO_BENCH=OFF)
        targets=(--target fuzzers)
        ;;
    esac

    rm -rf "$dir"
    mkdir -p "$dir"
    c=$({ time cmake -S . -B "$dir" "${configure[@]}" "$@" > "$dir/measure-configure.log" 2>&1; } 2>&1)
    b=$({ time cmake --build "$dir" -j "$jobs" "${targets[@]}" > "$dir/measure-build.log" 2>&1; } 2>&1)
    read -r c_wall c_user c_sys <<< "$c"
    read -r b_wall b_user b_sys <<< "$b"
    compiler=$(awk -F'"' '/CMAKE_CXX_COMPILER_ID "/ { id = $2 } /CMAKE_CXX_COMPILER_VERSION "/ { v = $2 }
        END { print id " " v }' "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    files=$(grep -c -E 'Building CXX object' "$dir/measure-build.log" || true)
    links=$(grep -c -E 'Linking CXX (executable|static library|shared library)' "$dir/measure-build.log" || true)
    warnings=$(grep -c -E 'warning:' "$dir/measure-build.log" || true)
    # The links' share of the jobs' time (ninja's log: start and end in ms of
    # each output): the libraries, the programs, the tests and the fuzzers.
    read -r link_jobs link_s all_s <<< "$(awk -F'\t' '!/^#/ {
        t = ($2 - $1) / 1000; all += t
        if ($4 ~ /\.(a|so)$/ || $4 ~ /^(bin|tests|fuzz)\/[^\/.]+$/) { n++; links += t }
    } END { printf "%d %.1f %.1f\n", n, links, all }' "$dir/.ninja_log")"

    awk -v build="$build" -v opts="$*" -v compiler="$compiler" -v files="$files" -v links="$links" \
        -v warnings="$warnings" -v cw="$c_wall" -v cu="$c_user" -v cs="$c_sys" \
        -v bw="$b_wall" -v bu="$b_user" -v bs="$b_sys" \
        -v lj="$link_jobs" -v ls="$link_s" -v as="$all_s" 'BEGIN {
        printf "%-9s  %s %s: %d files compiled, %d linked, %d warnings\n",
               build ":", compiler, opts, files, links, warnings
        printf "           configure wall %7.1f s  cpu %7.1f s\n", cw, cu + cs
        printf "           build     wall %7.1f s  cpu %7.1f s\n", bw, bu + bs
        printf "           links     %d jobs, %.1f s of %.1f s of all jobs (%.0f %%)\n",
               lj, ls, as, (as > 0 ? 100 * ls / as : 0)
        printf "           total     wall %7.1f s  cpu %7.1f s (%.1f min)\n",
               cw + bw, cu + cs + bu + bs, (cu + cs + bu + bs) / 60
    }'
    sum_wall=$(awk -v a="$sum_wall" -v b="$c_wall" -v c="$b_wall" 'BEGIN { print a + b + c }')
    sum_cpu=$(awk -v a="$sum_cpu" -v b="$c_user $c_sys $b_user $b_sys" \
        'BEGIN { split(b, t, " "); print a + t[1] + t[2] + t[3] + t[4] }')
done

if [ ${#builds[@]} -gt 1 ]; then
    awk -v w="$sum_wall" -v c="$sum_cpu" 'BEGIN {
        printf "sum:       wall %7.1f s (%.1f min)  cpu %7.1f s (%.1f min)\n", w, w / 60, c, c / 60
    }'
fi
