#!/usr/bin/env bash
# Installs what is missing, configures and builds Qelvo.dll, the tests, the
# gallery and the benchmark under build/.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_all
