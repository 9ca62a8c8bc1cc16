#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan into a build directory of its own (build-sanitize/)
# and runs the test suite there. Not run by CI: the build and the suite take several times longer.
# Arguments go to ctest, e.g. `scripts/sanitize.sh -R 'Loader|UserFile'` or `-LE e2e`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CV_SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${CV_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"
# Leaks of the X and font libraries are not ours; everything else stops the test that meets it.
# The clock tests preload libfaketime into the program, ahead of the sanitizer's runtime.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:verify_asan_link_order=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j "${CV_TEST_JOBS:-4}" "$@"
