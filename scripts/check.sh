#!/usr/bin/env bash
# Syntax-checks source files with the project's flags (fast, no build dir needed).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
for f in "$@"; do
  i686-w64-mingw32-g++-posix -std=c++17 -DUNICODE -D_UNICODE -DNOMINMAX -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 \
    -DQELVO_BUILDING_DLL -msse2 -mfpmath=sse -Wall -Wno-unknown-pragmas \
    -I"$ROOT/include" -I"$ROOT/framework" -I"$ROOT/controls" -I"$ROOT/device" -I"$ROOT/tests/support" \
    -I/usr/src/googletest/googletest/include -fsyntax-only "$f"
done
