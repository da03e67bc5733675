#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in
# build-fuzz/ and runs them. Exits non-zero when a target crashes, leaks, meets undefined
# behaviour, runs out of memory or takes too long on one input.
#
#   ./scripts/fuzz.sh                      every target over its seeds and its known
#                                          crashes, then 12 seconds of fuzzing each from
#                                          the seeds alone
#   ./scripts/fuzz.sh --long TARGET SECS   one target for SECS seconds; the inputs it finds
#                                          go to build-fuzz/work/TARGET, never into the tree
#
# Seeds live in fuzz/corpus/TARGET, inputs that once crashed in fuzz/crashes/TARGET; a
# new crash is written to build-fuzz/artifacts/TARGET/ and its log's end is shown.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(api_request parameter_text client_statement value_conversion)
build=build-fuzz
seconds=12
flags=(-rss_limit_mb=2048 -timeout=5 -print_final_stats=1)

usage() {
  echo "usage: $0 [--long TARGET SECONDS]   (targets: ${targets[*]})" >&2
  exit 2
}

long_target=""
if [ $# -gt 0 ]; then
  [ $# -eq 3 ] && [ "$1" = "--long" ] || usage
  long_target=$2
  seconds=$3
  [[ " ${targets[*]} " == *" $long_target "* ]] || usage
  [[ "$seconds" =~ ^[0-9]+$ ]] || usage
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DYANUVA_FUZZ=ON \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}" >"$build/fuzz-build.log" 2>&1 || {
  tail -n 40 "$build/fuzz-build.log"
  echo "fuzz: the build failed (log: $build/fuzz-build.log)" >&2
  exit 1
}

# intercept_tls_get_addr=0: the sanitizers of GCC 12 and Clang 14 take a block of dynamic TLS
# for one with glibc 2.19's header whenever its address falls on that offset of a page, and the
# leak checker then crashes at exit ("Tracer caught signal 11"); google/sanitizers#1322.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one target; on failure shows what broke, where, and the input, and returns non-zero.
run() {
  local target=$1 log=$2
  shift 2
  if ! "$build/bin/fuzz_$target" "${flags[@]}" "$@" >"$log" 2>&1; then
    grep -m1 -A6 -E "runtime error|ERROR: |fuzz check failed" "$log" | cut -c1-160
    grep -m1 "Test unit written to" "$log" || true
    echo "fuzz: $target failed (log: $log)" >&2
    return 1
  fi
}

scratch=()
trap 'rm -rf "${scratch[@]}"' EXIT
status=0
for target in "${targets[@]}"; do
  [ -z "$long_target" ] || [ "$target" = "$long_target" ] || continue
  # A long run keeps what it finds; a short one starts afresh so that its time stays bounded.
  if [ -n "$long_target" ]; then
    work=$build/work/$target
  else
    work=$(mktemp -d "/tmp/yanuva-fuzz-$target.XXXXXX")
    scratch+=("$work")
  fi
  artifacts=$build/artifacts/$target/
  logs=$build/logs/$target
  mkdir -p "$work" "$artifacts" "$logs"
  inputs=("fuzz/corpus/$target")
  [ -d "fuzz/crashes/$target" ] && inputs+=("fuzz/crashes/$target")
  start=$SECONDS
  run "$target" "$logs/seeds.log" -runs=0 -artifact_prefix="$artifacts" "${inputs[@]}" || {
    status=1
    continue
  }
  # New inputs go to the work folder; the seeds are read, never written.
  run "$target" "$logs/fuzz.log" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
    "$work" "fuzz/corpus/$target" || {
    status=1
    continue
  }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/fuzz.log")
  echo "fuzz: $target ok ($(ls "fuzz/corpus/$target" | wc -l) seeds, ${runs:-?} runs," \
    "$((SECONDS - start)) s)"
done
exit $status
