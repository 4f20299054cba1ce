#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs every test:
# the RTF reader's fuzzer for a bounded time, then the CTest suite, whose summary closes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-tests"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEVRIN_WERROR=ON
cmake --build "$build" -j "$(nproc)"
if [ -x "$top/scripts/run-fuzz.sh" ]; then
  "$top/scripts/run-fuzz.sh" "${NEVRIN_FUZZ_SECONDS:-60}"
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
