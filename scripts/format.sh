#!/usr/bin/env bash
# Applies .clang-format to every C++ source of the project; with --check,
# changes nothing, lists the files that differ and fails if there are any.
# The style is pinned to Debian 12's clang-format 14, whose output the tree
# follows; another version may format some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly wanted_version=14
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$version" != "$wanted_version" ]; then
  echo "format.sh: needs clang-format $wanted_version, found '${version:-none}'" >&2
  exit 2
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  differing=()
  for file in "${sources[@]}"; do
    clang-format --style=file "$file" | cmp -s - "$file" || differing+=("$file")
  done
  if [ ${#differing[@]} -gt 0 ]; then
    echo "Not formatted (run scripts/format.sh):" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
  fi
else
  clang-format --style=file -i "${sources[@]}"
fi
