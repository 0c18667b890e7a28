#!/usr/bin/env bash
# Installs the cross toolchain, Wine, Xvfb, GoogleTest sources and the font the
# library embeds. Safe to run again: only what is missing is installed.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
for p in cmake ninja-build g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb googletest \
         fonts-open-sans; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
