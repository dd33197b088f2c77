#!/usr/bin/env bash
# Builds the installable package qinghe_<version>_amd64.deb in the project folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Same build type as the test build, so the compiler cache serves both; the package strips the binaries.
BUILD_DIR=${PACKAGE_BUILD_DIR:-build-package}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DQINGHE_PACKAGE=ON -DQINGHE_BUILD_TESTS=OFF -DQINGHE_BUILD_BENCH=OFF \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now"
fi
find "$BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target qinghe qinghe-sheetreader package-files
(cd "$BUILD_DIR" && cpack -G DEB)
cp "$BUILD_DIR"/qinghe_*_amd64.deb .
ls -1 qinghe_*_amd64.deb
