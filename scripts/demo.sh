#!/usr/bin/env bash
# Like run.sh, on a separate folder filled with demo data (customers, products, orders, receipts, notes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
DEMO_DIR=${QINGHE_DEMO:-$HOME/.local/share/qinghe-demo}
./build/bin/qinghe-sample --dir "$DEMO_DIR" --scale demo
QINGHE_DATA="$DEMO_DIR" exec bash scripts/run.sh "$@"
