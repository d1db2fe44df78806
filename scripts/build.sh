#!/usr/bin/env bash
# Configures and builds Rodavo into build/ (the program lands in build/bin).
# With no arguments everything is built, tests and benchmarks included; the
# arguments, when given, name the targets to build instead (scripts/run.sh
# builds only `program`). The compiler is clang 16 (scripts/install-deps.sh
# installs it): with its precompiled headers a first build takes less than
# half the processor time it took with GCC (README, "How long a build takes").
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16
if [ $# -eq 0 ]; then
    cmake --build build
else
    cmake --build build --target "$@"
fi
