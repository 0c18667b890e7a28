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

# Starts Xvfb (24-bit) and a persistent wineserver; stop_display undoes it.
start_display() {
  export DISPLAY=":$QELVO_DISPLAY_NUM"
  rm -f "/tmp/.X${QELVO_DISPLAY_NUM}-lock" "/tmp/.X11-unix/X${QELVO_DISPLAY_NUM}"
  Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${QELVO_DISPLAY_NUM}" ] && break
    sleep 0.1
  done
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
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
}

stop_display() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" >/dev/null 2>&1 || true
}
