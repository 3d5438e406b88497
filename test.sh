#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh              the normal build (build/), then the fuzzers for a bounded time (build-fuzz/)
#   ./test.sh --sanitize   the tests in the address and undefined-behaviour sanitizer build (build-asan/)
#   ./test.sh --no-fuzz    the normal build without the fuzz stage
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
        # Every cluster in the build folder: a test that stops and starts a server of its own
        # leaves it running when it crashes.
        trap 'for c in "'"$build"'"/pgcluster*/; do tools/pg-test-cluster.sh stop "'"$build"'" "$(basename "$c")"; done' EXIT
    else
        echo "PostgreSQL test cluster did not start; its tests are skipped" >&2
    fi
}

if [ "$mode" = "--sanitize" ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERVOK_SANITIZE=ON -DMERVOK_BUILD_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    start_test_cluster build-asan
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
    exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
start_test_cluster build
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "$mode" != "--no-fuzz" ]; then
    # libFuzzer needs Clang; only the fuzz targets and what they link are built here.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERVOK_FUZZ=ON >/dev/null
    # The target list is read whole first: grep -q leaving a pipe early would make the listing
    # fail with SIGPIPE, and under pipefail the fuzzers were then quietly left out.
    targets=$(cmake --build build-fuzz --target help)
    if grep -q '^mervok_fuzzers' <<<"$targets"; then
        cmake --build build-fuzz -j "$jobs" --target mervok_fuzzers
        # Each target runs for its own bounded time (20-30 s, seeded from tests/fuzz/corpus), all of
        # them side by side: about half a minute with a core per target, under two minutes on two.
        ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
    fi
fi
