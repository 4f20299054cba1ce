#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs every test: the
# CTest suite first, then the RTF fuzzers for a bounded time (NEVRIN_FUZZ_SECONDS, default
# 60). Both always run, so that a fuzz finding cannot hide the tests' results; the script
# fails when either does.
#   --sanitize   build into build-asan under AddressSanitizer and UndefinedBehaviorSanitizer
#                and run the CTest suite there (the fuzzers carry their own sanitizers)
#   --no-fuzz    leave the fuzzers out
# Extra CMake settings go in NEVRIN_CMAKE_ARGS, CTest ones in NEVRIN_CTEST_ARGS.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-tests"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEVRIN_WERROR=ON)
fuzz=yes
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      build="$top/build-asan"
      cmake_args+=(-DNEVRIN_SANITIZE=ON -DNEVRIN_BUILD_BENCH=OFF)
      fuzz=no
      ;;
    --no-fuzz) fuzz=no ;;
    *) echo "usage: $0 [--sanitize] [--no-fuzz]" >&2; exit 2 ;;
  esac
done
read -r -a extra_cmake <<<"${NEVRIN_CMAKE_ARGS:-}"
read -r -a extra_ctest <<<"${NEVRIN_CTEST_ARGS:-}"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja "${cmake_args[@]}" "${extra_cmake[@]}"
cmake --build "$build" -j "$(nproc)"

tests=passed
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${extra_ctest[@]}" || tests=FAILED
fuzzing="left out"
if [ "$fuzz" = yes ]; then
  fuzzing=passed
  "$top/scripts/run-fuzz.sh" "${NEVRIN_FUZZ_SECONDS:-60}" || fuzzing=FAILED
fi
echo "tests ($(basename "$build")): $tests; fuzzing: $fuzzing"
[ "$tests" = passed ] && [ "$fuzzing" != FAILED ]
