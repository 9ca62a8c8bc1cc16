#!/usr/bin/env bash
# Kills the real program at random moments of its saves and of its category moves (keys and menu),
# renames, colour changes and deletes, and, in three of four of those changes, at a chosen call (strace): the
# write of a lock note or the chmod of a lock. Checks every start after it: no word saved is lost, no category
# hidden, every name beside its own notes, and no lock left stuck (after each kill the next start types into
# every category the killed change worked on and changes the column, and none may meet "This Category/Column
# is write protected"). Reports the kills by action and by the call they landed on, the leftovers after each
# start and the boxes shown (not run by CI). It starts an X server of its own (Xvfb, xdotool; strace).
# Usage: bench/save-stress.sh [kills] [minutes]   (after scripts/build.sh; defaults 200 kills, 60 minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_BUILD_DIR:-$root/build}
exec "$build/bench/cv_save_stress" "${1:-200}" "${2:-60}"
