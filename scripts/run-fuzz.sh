#!/usr/bin/env bash
# Fuzzes the RTF reader for a bounded time: scripts/run-fuzz.sh [seconds] (default 60).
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
cmake --build "$build" --target rtf_reader_fuzzer

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$testdata"/rtf/*.rtf "$corpus"/
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

log=$build/fuzz.log
status=0
QT_QPA_PLATFORM=offscreen "$build/bin/rtf_reader_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "RTF fuzzer FAILED (exit $status); input kept in $artifacts, full log in $log" >&2
  exit "$status"
fi
grep -E '^(Done|stat::)' "$log" || true
echo "RTF fuzzer: no crash, hang or sanitizer report in ${seconds} s"
