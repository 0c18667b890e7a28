#!/usr/bin/env bash
# Builds and runs the gallery. Without a display it runs headless, saves
# build/gallery.png and exits; with a display it stays open until closed.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_all
if [ -z "${DISPLAY:-}" ]; then
  start_display
  trap stop_display EXIT
  wine "$BUILD_DIR/bin/gallery.exe" --screenshot "$(winepath -w "$BUILD_DIR/gallery.png" 2>/dev/null)"
  echo "screenshot: $BUILD_DIR/gallery.png"
else
  wine "$BUILD_DIR/bin/gallery.exe"
fi
