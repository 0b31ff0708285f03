#!/usr/bin/env bash
# Sets up what is missing, builds (any compiler warning fails the build), and
# runs every test:
#   build/        release with debug info: unit, sim, gl and e2e tests
#   build-asan/   address + undefined-behaviour sanitizers: unit and sim tests
#   build-fuzz/   clang + libFuzzer: a short run of each fuzz target
# Any argument is passed to every ctest run (e.g. ./test.sh -R math).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

jobs=$(nproc)
status=0

# A warning fails the build here, so none lands; players' ./run.sh keeps going.
scripts/build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVESSA_WERROR=ON
scripts/build build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVESSA_SANITIZE=ON -DKORVESSA_WERROR=ON

echo "== release: all tests"
scripts/with-xvfb ctest --test-dir build --output-on-failure -j "$jobs" "$@" || status=1

echo "== sanitizers: unit and sim tests"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'unit|sim' "$@" || status=1

if compgen -G "tests/fuzz/*.cpp" >/dev/null; then
  echo "== fuzz: short runs"
  CC=clang-14 CXX=clang++-14 scripts/build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVESSA_FUZZ=ON -DKORVESSA_WERROR=ON \
    -DKORVESSA_FUZZ_SECONDS="${KORVESSA_FUZZ_SECONDS:-10}"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz "$@" || status=1
fi

exit $status
