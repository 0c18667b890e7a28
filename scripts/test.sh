#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_all
start_display
trap stop_display EXIT
cd "$BUILD_DIR"
ctest --output-on-failure -j"${QELVO_TEST_JOBS:-1}" "$@"
