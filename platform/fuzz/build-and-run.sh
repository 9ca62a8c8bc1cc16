#!/bin/sh
# Builds the RTF reader fuzzer with clang and runs it from a corpus that starts with the RTF fixtures.
#   platform/fuzz/build-and-run.sh [seconds] [work folder] [more libFuzzer options]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-300}
work=${2:-"$root/build-fuzz"}
shift $(( $# > 2 ? 2 : $# ))
mkdir -p "$work/corpus" "$work/artifacts"
cp "$root/tests/data/rtf/"*.rtf "$work/corpus/"
cp "$here/seeds/"* "$work/corpus/" 2>/dev/null || true
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# shellcheck disable=SC2046
clang++-14 $flags -I"$root" $(pkg-config --cflags Qt6Gui) \
    "$here/RtfReaderFuzzer.cpp" "$root"/platform/rtf/*.cpp \
    $(pkg-config --libs Qt6Gui) -o "$work/rtf_reader_fuzzer"
cd "$work"
./rtf_reader_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -dict="$here/rtf.dict" -artifact_prefix="$work/artifacts/" "$@" corpus
