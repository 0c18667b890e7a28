# Shared settings of the build, test and demo scripts (sourced, not run).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QELVO_BUILD_DIR:-$ROOT/build}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# winedbg off: a crashing test ends at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
QELVO_DISPLAY_NUM="${QELVO_DISPLAY_NUM:-97}"

build_all() {
  "$ROOT/scripts/install-deps.sh"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake --preset mingw -S "$ROOT" -B "$BUILD_DIR" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j"${QELVO_BUILD_JOBS:-$(nproc)}"
}

# Test slots: slot 0 is the display QELVO_DISPLAY_NUM with the prefix
# WINEPREFIX; slot i > 0 has display QELVO_DISPLAY_NUM * 10 + i and prefix
# WINEPREFIX-i. scripts/wine-slot.sh runs each test in a free one.
QELVO_SLOT_DIR="$BUILD_DIR/slots"

slot_display() { [ "$1" -eq 0 ] && echo "$QELVO_DISPLAY_NUM" || echo $((QELVO_DISPLAY_NUM * 10 + $1)); }
slot_prefix() { [ "$1" -eq 0 ] && echo "$WINEPREFIX" || echo "$WINEPREFIX-$1"; }

# Starts one slot's Xvfb (24-bit) and its persistent wineserver.
start_slot() {
  local num prefix
  num=$(slot_display "$1"); prefix=$(slot_prefix "$1")
  rm -f "/tmp/.X${num}-lock" "/tmp/.X11-unix/X${num}"
  Xvfb ":$num" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  echo $! > "$QELVO_SLOT_DIR/xvfb-$1.pid"
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${num}" ] && break
    sleep 0.1
  done
  mkdir -p "$prefix"
  (
    export DISPLAY=":$num" WINEPREFIX="$prefix"
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      # No window manager runs on Xvfb: unmanaged windows spare every show and
      # destroy a wait for window-manager replies.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
      wineserver -w >/dev/null 2>&1 || true
    fi
    wineserver -p >/dev/null 2>&1 &
    # Start Wine's services now, detached from our output: started by the first
    # test they would inherit CTest's pipe and keep it waiting.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  )
}

# Starts QELVO_TEST_SLOTS slots (default 1) side by side; DISPLAY is slot 0's.
# stop_display undoes it.
start_display() {
  export QELVO_TEST_SLOTS="${QELVO_TEST_SLOTS:-1}" QELVO_SLOT_DIR QELVO_DISPLAY_NUM
  export DISPLAY=":$QELVO_DISPLAY_NUM"
  mkdir -p "$QELVO_SLOT_DIR"
  for i in $(seq 0 $((QELVO_TEST_SLOTS - 1))); do start_slot "$i" & done
  wait
}

stop_display() {
  for i in $(seq 0 $((${QELVO_TEST_SLOTS:-1} - 1))); do
    WINEPREFIX=$(slot_prefix "$i") wineserver -k >/dev/null 2>&1 || true
    [ -f "$QELVO_SLOT_DIR/xvfb-$i.pid" ] && kill "$(cat "$QELVO_SLOT_DIR/xvfb-$i.pid")" >/dev/null 2>&1 || true
  done
}
