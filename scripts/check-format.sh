#!/usr/bin/env bash
# Fails when a C++ file under src, tests, bench or tools differs from the committed
# .clang-format style, and names each such file. Fix them with clang-format -i.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -d '' files < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -type f \
  -print0 2>/dev/null | sort -z)
differing=()
# One run over all files is quick; only when it finds something is each file asked alone.
if ! clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
  done
fi
if [ ${#differing[@]} -ne 0 ]; then
  clang-format --dry-run --Werror "${differing[0]}" 2>&1 | head -n 20 >&2 || true
  printf 'differs from the committed style: %s\n' "${differing[@]}" >&2
  echo "format check FAILED: ${#differing[@]} of ${#files[@]} files (clang-format -i fixes them)" >&2
  exit 1
fi
echo "format check: all ${#files[@]} files follow the committed style"
