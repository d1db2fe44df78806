#!/usr/bin/env bash
# Measures the whole test command as CI runs it: a clean clone of a commit
# (HEAD unless another is named) into a scratch folder, then
# `CI=true bash .ci/run` there with ccache off and no standard input. Prints
# the machine, the wall time and the processor time (user + system of every
# process the command ran: the three builds, the tests and the fuzz targets).
#
#   scripts/measure-test-command.sh [commit]
#
#   RODAVO_MEASURE_DIR  the scratch folder, emptied first (default
#                       build-measure-ci); the command's output is kept in
#                       its measure-ci.log
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse "${1:-HEAD}")
dir=${RODAVO_MEASURE_DIR:-build-measure-ci}
rm -rf "$dir"
git clone -q . "$dir"
git -C "$dir" checkout -q "$commit"

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
echo "machine:   $cpu, $(nproc) processors, $(awk '/^MemTotal/ { printf "%.0f", $2 / 1048576 }' /proc/meminfo) GiB, ccache off"
echo "commit:    $(git -C "$dir" log --oneline -1)"

TIMEFORMAT='%R %U %S'
set +e
t=$({ time (cd "$dir" && CI=true CCACHE_DISABLE=1 bash .ci/run < /dev/null > measure-ci.log 2>&1); } 2>&1)
status=$?
set -e
read -r wall user sys <<< "$t"
awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "test command: wall %.1f s (%.1f min)  cpu %.1f s (%.1f min)\n", w, w / 60, u + s, (u + s) / 60
}'
if [ "$status" != 0 ]; then
    echo "the test command failed (exit $status): see $dir/measure-ci.log" >&2
    exit 1
fi
