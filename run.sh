#!/usr/bin/env bash
# Installs what is missing, builds Mervok in Release and starts the bot:
# the administration window when a display is there, otherwise headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERVOK_BUILD_TESTS=OFF -DMERVOK_BUILD_BENCH=OFF >/dev/null
cmake --build build-release
data_dir=${MERVOK_DATA_DIR:-$PWD/build-release/bin}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build-release/bin/mervok --data-dir "$data_dir" "$@"
else
    exec build-release/bin/mervok --headless --data-dir "$data_dir" "$@"
fi
