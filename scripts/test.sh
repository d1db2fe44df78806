#!/usr/bin/env bash
# Installs what is missing, builds Rodavo and runs every test: the full build
# (core and offscreen GUI tests), then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# few seconds from its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 900

cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=Debug \
    -DRODAVO_SANITIZE=ON -DRODAVO_GUI=OFF
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure --timeout 900 -L sanitize

bash scripts/fuzz.sh
