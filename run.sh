#!/usr/bin/env bash
# Installs what is missing, builds Mervok in Release and starts the bot:
# the administration window when a display is there, otherwise headless.
# ./run.sh --demo runs it on a local ICQ network of its own (127.0.0.1), data in build-release/bin/Demo.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOK_BUILD_TESTS=OFF -DMERVOK_BUILD_BENCH=OFF >/dev/null
cmake --build build-release
data_args=(--data-dir "${MERVOK_DATA_DIR:-$PWD/build-release/bin}")
# A demo keeps to a data folder of its own (Demo beside the program) unless one is named.
if [[ " $* " == *" --demo "* && -z "${MERVOK_DATA_DIR:-}" ]]; then
    data_args=()
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build-release/bin/mervok "${data_args[@]}" "$@"
else
    exec build-release/bin/mervok --headless "${data_args[@]}" "$@"
fi
