#!/usr/bin/env bash
# Builds and runs the benchmark headless under Wine; prints the ratios.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_all
start_display
trap stop_display EXIT
wine "$BUILD_DIR/bin/qelvo_bench.exe"
