#!/usr/bin/env bash
# Checks that every tracked C++ source and header has the layout of
# .clang-format; names the files that do not and fails.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

# clang-format names each place it would change as FILE:LINE:COL: error:.
status=0
report=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 100 -P "$(nproc)" clang-format --dry-run -Werror 2>&1) || status=$?
unformatted=$(grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1 | sort -u || true)

if [ -n "$unformatted" ]; then
  echo "format: these files are not laid out as .clang-format says; run clang-format -i on them:" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "format: clang-format failed:" >&2
  echo "$report" | tail -20 >&2
  exit 1
fi
