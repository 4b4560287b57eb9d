#!/usr/bin/env bash
# ./scripts/run installs only RUN_PACKAGES. Checks that the build it makes
# configures with every test-only dependency out of reach, and that the two
# package lists do not overlap.
# Usage: run_build_packages.sh SOURCE_DIR SCRATCH_DIR CMAKE
set -euo pipefail
src=$1 scratch=$2 cmake=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$src/scripts/packages.sh"
for p in "${TEST_PACKAGES[@]}"; do
    for r in "${RUN_PACKAGES[@]}"; do
        [ "$p" != "$r" ] || fail "$p is in both package lists"
    done
done
for p in libgtest-dev libbenchmark-dev g++-mingw-w64-x86-64-posix poppler-utils dpkg-dev \
    desktop-file-utils xvfb; do
    printf '%s\n' "${RUN_PACKAGES[@]}" | grep -Fxq "$p" && fail "$p is installed by ./scripts/run"
done
printf '%s\n' "${RUN_PACKAGES[@]}" | grep -Fxq qt6-translations-l10n ||
    fail "./scripts/run does not install Qt's translations"

rm -rf "$scratch"
"$cmake" -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
    -DTESSORA_BUILD_TESTS=OFF -DTESSORA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON >/dev/null ||
    fail "the build of ./scripts/run needs a test-only package"
echo "run build packages: OK"
