#!/usr/bin/env bash
# Kills a saving process at random moments and checks every category file afterwards (not run by CI).
# Usage: bench/save-stress.sh [runs]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_BUILD_DIR:-$root/build}
exec "$build/bench/cv_save_stress" "${1:-150}"
