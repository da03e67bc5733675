#!/usr/bin/env bash
# The main job: builds, then starts the host, which loads the module on the embedded
# application server (an SQLite file created with demo data on first use). Without a
# display the host runs headless, saves a screenshot of the docked window and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target yanuva-host ZIrIrida

data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/yanuva
mkdir -p "$data_dir"
export YANUVA_PASSWORD=${YANUVA_PASSWORD:-${YANUVA_DEMO_PASSWORD:-demo}}
args=(--protocol local --server "$data_dir/demo.sqlite" --alias YANUVA --user DEMO --company 1)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/yanuva-xdg.XXXXXX)}
  exec build/bin/yanuva-host "${args[@]}" --platform offscreen --screenshot /tmp/yanuva-main.png
fi
exec build/bin/yanuva-host "${args[@]}" "$@"
