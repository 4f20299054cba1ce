#!/usr/bin/env bash
# Fuzzes the RTF code for a bounded time: scripts/run-fuzz.sh [seconds] (default 60, shared
# among the targets). Builds its own clang folder (build-fuzz); every target starts from the
# hand-written seeds in tests/rtf/seeds. Exits non-zero when a target finds a crash, a hang
# (per-input timeout), a memory blow-up (rss limit) or a sanitizer report; the failing input
# is kept in build-fuzz/fuzz-artifacts/<target>. Every target runs, whatever an earlier found.
set -euo pipefail

# One line a target.
targets=(
  rtf_reader_fuzzer
  rtf_round_trip_fuzzer
)

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NEVRIN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seeds=$root/tests/rtf/seeds
per_target=$(( seconds / ${#targets[@]} ))
[ "$per_target" -ge 10 ] || per_target=10

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNEVRIN_FUZZ=ON -DNEVRIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

corpus_root=$(mktemp -d)
trap 'rm -rf "$corpus_root"' EXIT

# fuzz_one TARGET: runs it from a copy of the seeds (libFuzzer adds to its corpus folder).
fuzz_one() {
  local target=$1 status=0
  local corpus=$corpus_root/$target artifacts=$build/fuzz-artifacts/$target
  local log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$artifacts"
  cp "$seeds"/*.rtf "$corpus"/
  QT_QPA_PLATFORM=offscreen "$build/bin/$target" \
    -max_total_time="$per_target" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo "$target FAILED (exit $status); input kept in $artifacts, full log in $log" >&2
    return 1
  fi
  grep -E '^(Done|stat::)' "$log" || true
  echo "$target: no crash, hang or sanitizer report in ${per_target} s"
}

failed=()
for target in "${targets[@]}"; do
  fuzz_one "$target" || failed+=("$target")
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing FAILED: ${failed[*]}" >&2
  exit 1
fi
