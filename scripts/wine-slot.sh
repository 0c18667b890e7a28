#!/usr/bin/env bash
# Runs one test executable under Wine in a free test slot. Each slot has its
# own X display and Wine prefix (started by start_display in env.sh), so tests
# running side by side never share focus, capture or screen pixels. Without
# slots (QELVO_TEST_SLOTS unset or 1) it runs in the current display and prefix.
#
# The test's output goes through a file, not CTest's pipe: a Wine service the
# test happens to start would inherit the pipe and keep CTest waiting long
# after the test has ended.
set -u
out=$(mktemp)
run() {
  wine "$@" > "$out" 2>&1 8>&-
  local rc=$?
  cat "$out"
  rm -f "$out"
  exit $rc
}
slots=${QELVO_TEST_SLOTS:-1}
if [ "$slots" -le 1 ] || [ -z "${QELVO_SLOT_DIR:-}" ]; then run "$@"; fi
while :; do
  for i in $(seq 0 $((slots - 1))); do
    exec 8>"$QELVO_SLOT_DIR/$i.lock"
    if flock -n 8; then
      if [ "$i" -gt 0 ]; then
        export WINEPREFIX="$WINEPREFIX-$i" DISPLAY=":$((QELVO_DISPLAY_NUM * 10 + i))"
      fi
      run "$@"
    fi
  done
  sleep 0.2
done
