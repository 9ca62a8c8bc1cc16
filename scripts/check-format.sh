#!/usr/bin/env bash
# Fails, listing them, when source files differ from what .clang-format makes of them (a dry run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
drifted=$(find program shared library platform tests bench resources \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -n 25 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$drifted" ]; then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):" >&2
  echo "$drifted" >&2
  exit 1
fi
