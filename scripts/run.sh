#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. The data (trfp.mdb, layouts, backups)
# lives in ~/.local/share/qinghe unless QINGHE_DATA names another folder, so a clean build loses nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
DATA_DIR=${QINGHE_DATA:-$HOME/.local/share/qinghe}
mkdir -p "$DATA_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bin/qinghe --dir "$DATA_DIR" "$@"
fi
exec ./build/bin/qinghe --dir "$DATA_DIR" "$@"
