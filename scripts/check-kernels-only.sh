#!/usr/bin/env bash
# Fails when a vector intrinsic, a target attribute or a question to the
# processor appears outside core/kernels, the one folder that chooses the
# processor's ways once for the whole program.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly pattern='<[a-z0-9]*intrin\.h>|__builtin_cpu_|\b_mm[0-9]*_|\b__m(64|128|256|512)|gnu::target|target_clones|\bWITH_(POPCNT|AVX2|BYTE_MASKS|BYTE_PACKING)\b'

if found=$(find core screens batch app -path core/kernels -prune -o -type f \
  \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 grep -nE "$pattern"); then
  echo "$found"
  echo "vector code or processor questions outside core/kernels (see $0)" >&2
  exit 1
fi
