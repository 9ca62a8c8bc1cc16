#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: unit and widget tests offscreen,
# end-to-end tests against the real program under a private X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
# The formatting first: a drifted file fails in seconds, before the long build and test run.
"$root/scripts/check-format.sh"
"$root/scripts/build.sh"
cd "$build"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j "$(nproc)" "$@"
