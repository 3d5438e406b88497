#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh              the normal build (build/), then the sanitizer build (build-asan/: Clang with
#                          the address, undefined-behaviour and leak sanitizers), where every test runs
#                          again and the fuzzers run for a bounded time
#   ./test.sh --sanitize   only the sanitizer build with its tests and fuzzers
#   ./test.sh --no-fuzz    only the normal build and its tests
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --tests

jobs=$(nproc)
mode=${1:-}

# A PostgreSQL cluster of the run's own in the build folder (Unix socket only), so the store and
# chat tests run on the server as well as on the file; stopped when the script ends, tests failed
# or not. Without the server package the PostgreSQL tests report themselves skipped.
start_test_cluster() {
    local build=$1
    mkdir -p "$build"
    local line
    if line=$(tools/pg-test-cluster.sh start "$build"); then
        export "${line?}"
        clusters+=("$build")
    else
        echo "PostgreSQL test cluster did not start; its tests are skipped" >&2
    fi
}

# Stops the run's clusters when the script ends, tests failed or not.
clusters=()
stop_test_clusters() {
    # Every cluster in the build folder: a test that stops and starts a server of its own
    # leaves it running when it crashes.
    local build cluster
    for build in "${clusters[@]}"; do
        for cluster in "$build"/pgcluster*/; do
            [ -d "$cluster" ] && tools/pg-test-cluster.sh stop "$build" "$(basename "$cluster")"
        done
    done
}
trap stop_test_clusters EXIT

# The test builds carry line tables only (-g1): enough for a backtrace or a sanitizer report with
# file and line, at a fifth less compile time than full debug information and much smaller links,
# which is what keeps a two-core CI run inside its half hour.
light_debug_info=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
                  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1")

normal_build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${light_debug_info[@]}"
    cmake --build build -j "$jobs"
    start_test_cluster build
    ctest --test-dir build --output-on-failure -j "$jobs"
}

# One Clang build serves the sanitizers and the fuzzers: every library is instrumented for both,
# so the tests and the fuzz targets share its objects instead of compiling everything twice.
sanitizer_build() {
    # A sanitizer build folder of an earlier GCC configuration cannot switch compilers in place.
    if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
        rm -rf build-asan
    fi
    CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERVOK_FUZZ=ON "${light_debug_info[@]}"
    cmake --build build-asan -j "$jobs"
    start_test_cluster build-asan
    # The fuzz targets run for their own bounded time (20-30 s each, seeded from tests/fuzz/corpus)
    # side by side with the tests.
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

case "$mode" in
--sanitize) sanitizer_build ;;
--no-fuzz) normal_build ;;
"")
    normal_build
    sanitizer_build
    ;;
*)
    echo "usage: ./test.sh [--sanitize | --no-fuzz]" >&2
    exit 2
    ;;
esac
