#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 900
# The core tests again against a PostgreSQL server: a throwaway cluster of their own, stopped at the end.
pg_dir=$(mktemp -d /tmp/qinghe-pg-XXXXXX)
trap 'bash scripts/pg-cluster.sh stop "$pg_dir"' EXIT
pg_address=$(bash scripts/pg-cluster.sh start "$pg_dir")
QINGHE_TEST_PG=$pg_address ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 900 -L server
bash scripts/pg-cluster.sh stop "$pg_dir"
trap - EXIT
# Printing through a CUPS scheduler of its own with a PDF queue: paper sizes, offset, copies.
bash tests/print/test_cups.sh
# The installable package, built and tried like a user's install.
bash scripts/package.sh
bash tests/package/test_package.sh
