#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_all
# Tests run side by side, each in a slot of its own (display and Wine prefix):
# four in CI, two on a developer's machine that is busy with builds.
if [ "${CI:-}" = "true" ]; then default_slots=4; else default_slots=2; fi
export QELVO_TEST_SLOTS="${QELVO_TEST_SLOTS:-$default_slots}"
start_display
trap stop_display EXIT
cd "$BUILD_DIR"
ctest --output-on-failure -j"${QELVO_TEST_JOBS:-$QELVO_TEST_SLOTS}" "$@"
