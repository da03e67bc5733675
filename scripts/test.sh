#!/usr/bin/env bash
# Builds everything twice (optimised, and with address and undefined-behaviour
# sanitizers) and runs every test of both builds against SQLite and a private
# PostgreSQL cluster, with a private X server for the tests that show real windows.
# Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/bootstrap.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DYANUVA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"

pgdir=$(mktemp -d /tmp/yanuva-pg.XXXXXX)
xdir=$(mktemp -d /tmp/yanuva-x.XXXXXX)
export XDG_RUNTIME_DIR=$(mktemp -d /tmp/yanuva-xdg.XXXXXX)
trap './scripts/pg-cluster.sh stop "$pgdir"; ./scripts/xvfb.sh stop "$xdir"; rm -rf "$pgdir" "$xdir" "$XDG_RUNTIME_DIR"' EXIT
export YANUVA_TEST_PG_URL=$(./scripts/pg-cluster.sh start "$pgdir")
# Tests that show real windows do so on this X server; the others stay offscreen.
export YANUVA_TEST_DISPLAY=$(./scripts/xvfb.sh start "$xdir")
export QT_QPA_PLATFORM=offscreen
export QTEST_FUNCTION_TIMEOUT=120000
# intercept_tls_get_addr=0: the sanitizers of GCC 12 and Clang 14 take a block of dynamic TLS
# for one with glibc 2.19's header whenever its address falls on that offset of a page, and the
# leak checker then crashes at exit ("Tracer caught signal 11"); google/sanitizers#1322.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1

status=0
echo "== optimised build"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== sanitizer build"
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
# The libFuzzer targets over their seeds and known crashes, then briefly each (under a minute).
echo "== fuzzing"
./scripts/fuzz.sh || status=1
exit $status
