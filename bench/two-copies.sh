#!/usr/bin/env bash
# Two copies of the real program on one data folder, random steps in both windows (typing, switching,
# minimizing, moving categories), every typed word followed in the files: words that reached the disk
# and were lost, words not at the end of the text (not run by CI). It starts X servers of its own with a
# window manager (Xvfb, openbox, xdotool).
# Usage: bench/two-copies.sh [runs] [steps] [first seed]   (after scripts/build.sh; defaults 5 runs of 150)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_BUILD_DIR:-$root/build}
exec "$build/bench/cv_two_copies" "${1:-5}" "${2:-150}" "${3:-1}"
