#!/usr/bin/env bash
# Fuzzes the RTF reader for a bounded time: scripts/run-fuzz.sh [seconds] (default 60), shared
# by two targets: the reader alone, and the read-write-read round trip that must keep the text.
# Builds its own clang folder (build-fuzz) and starts from the real RTF files as seed corpus.
# Exits non-zero when libFuzzer finds a crash, a hang (per-input timeout), a memory blow-up
# (rss limit) or a sanitizer report; the failing input is kept in build-fuzz/fuzz-artifacts.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NEVRIN_FUZZ_BUILD_DIR:-$root/build-fuzz}
testdata=${NEVRIN_TESTDATA_DIR:-$root/../shared/testdata}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNEVRIN_FUZZ=ON -DNEVRIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target rtf_reader_fuzzer rtf_round_trip_fuzzer

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$testdata"/rtf/*.rtf "$corpus"/
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

status=0
for fuzzer in rtf_reader_fuzzer rtf_round_trip_fuzzer; do
  log=$build/$fuzzer.log
  QT_QPA_PLATFORM=offscreen "$build/bin/$fuzzer" \
    -max_total_time="$(( (seconds + 1) / 2 ))" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -artifact_prefix="$artifacts/$fuzzer-" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo "$fuzzer FAILED (exit $status); input kept in $artifacts, full log in $log" >&2
    exit "$status"
  fi
  grep -E '^(Done|stat::)' "$log" || true
done
echo "RTF fuzzers: no crash, hang, sanitizer report or lost text in ${seconds} s"
