#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   the address and undefined-behaviour sanitizer build (build-asan/)
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

build_dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DMERVOK_SANITIZE=ON)
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja "${flags[@]}"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
