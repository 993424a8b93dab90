#!/usr/bin/env bash
# Builds the fuzz target with clang in its own folder and runs it for the
# given number of seconds (default 30), from the starting inputs in fuzz/corpus.
#   scripts/fuzz.sh [SECONDS] [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERIFIER_BUILD_GUI=OFF -DVERIFIER_BUILD_TESTS=OFF -DVERIFIER_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target line_reader_fuzz >/dev/null
corpus="$build/corpus"
mkdir -p "$corpus"
# -timeout: an input that takes this long counts as a hang.
exec "$build/fuzz/line_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
  -max_len=65536 -len_control=0 -print_final_stats=1 "$corpus" fuzz/corpus
