#!/usr/bin/env bash
# Kills the real program at random moments of its saves and of its category moves (keys and menu, among buttons
# 1..4 of column 1 and across the column's edge: column 1 button 20 with column 2 button 1), renames, colour
# changes and deletes, and, in three of four of those changes, at a chosen call (strace): the write of a lock
# note or the chmod of a lock. Each start runs with a random mix of file faults (CV_FILE_FAULTS: none,
# "Exchange:*", "Exchange:*;NoReplace:*", "Identity:*", and in half of them a fault aimed at the moved
# category's, the neighbour's or a column file, some after the first good calls, the exchange failing once, a
# move record unreadable or not removed once); in one round of four a second copy runs from another login and
# types into a category of its own or holds a column's lock while the first is killed. Checks every start
# after it: no word saved is lost, no category hidden, every name beside its own notes, no lock left stuck
# (after each kill the next start types into every category the killed change worked on and changes the
# column, and none may meet "This Category/Column is write protected"), no leftovers (Rename_*.tmp,
# CategoryMove_*.tmp, other *.tmp; a copy that the start says it kept is the user's and counted apart) after a
# start that names no waiting move, and every move that "could not be
# settled yet" settled by a later start. Prints a line per round (its change, faults and kill) and the figures:
# kills by action and by the call they landed on, rounds by fault kind, the second copy's rounds, the boxes
# shown by kind; where a word is counted lost it keeps the folder as the last two starts found it and as it is
# now, in a folder of /tmp that it names; exits 1 when a figure that must be 0 is not (not run by CI). It starts an X server of its own
# (Xvfb, xdotool; strace) and works in folders of its own, so several can run side by side, each with its share
# of the kills. It prints how long the rounds took.
# Usage: bench/save-stress.sh [kills] [minutes]   (after scripts/build.sh; defaults 300 kills, 300 minutes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_BUILD_DIR:-$root/build}
exec "$build/bench/cv_save_stress" "${1:-300}" "${2:-300}"
