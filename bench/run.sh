#!/usr/bin/env bash
# Generates code page 932 pairs at three sizes, identical and with 1% of
# lines differing, and times the stages against one cmp of the same pair,
# all in one run. Peak resident memory from /usr/bin/time -v.
#
#   bench/run.sh [DATA_FOLDER] [SIZES_IN_MB...]     (default /tmp/verify-bench, 100 300 1000)
set -euo pipefail
cd "$(dirname "$0")/.."

data=${1:-/tmp/verify-bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 300 1000)

if [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends time
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVERIFIER_BUILD_GUI=OFF -DVERIFIER_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target verify_bench verify_bench_data >/dev/null
bench=build-bench/bench/verify_bench
mkdir -p "$data"

# Best of three wall-clock seconds and the largest peak RSS (KiB) of a command.
measure() {
  local best="" rss=0 out
  for _ in 1 2 3; do
    /usr/bin/time -o "$data/.time" -f '%e %M' "$@" >/dev/null 2>&1 || true
    out=$(tail -1 "$data/.time")
    local t=${out% *} m=${out#* }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    [ "${m:-0}" -gt "$rss" ] && rss=$m
  done
  echo "$best $rss"
}

printf '%-6s %-9s %8s %8s %6s %8s %6s %8s %6s %8s %6s %9s\n' \
  MB pair cmp lines x columns x data x all x peakMiB
for mb in "${sizes[@]}"; do
  for kind in same diff; do
    a="$data/${mb}_${kind}_a.txt" b="$data/${mb}_${kind}_b.txt"
    per_mille=0
    [ "$kind" = diff ] && per_mille=10
    [ -s "$b" ] || build-bench/bench/verify_bench_data "$a" "$b" "$mb" "$per_mille"
    cat "$a" "$b" >/dev/null  # into the page cache, as for cmp
    # -l reads on past the first difference, as the stages do; piped, since
    # cmp stops at once when its output is /dev/null.
    read -r t_cmp _ < <(measure bash -c "cmp -l \"\$0\" \"\$1\" | cat >/dev/null" "$a" "$b")
    row="$(printf '%-6s %-9s %8.3f' "$mb" "$kind" "$t_cmp")"
    peak=0
    for stage in lines columns data all; do
      read -r t m < <(measure "$bench" "$stage" "$a" "$b")
      row+="$(printf ' %8.3f %6.2f' "$t" "$(awk -v t="$t" -v c="$t_cmp" 'BEGIN { print t / c }')")"
      [ "$m" -gt "$peak" ] && peak=$m
    done
    printf '%s %9.1f\n' "$row" "$(awk -v m="$peak" 'BEGIN { print m / 1024 }')"
  done
done
echo "x: ratio to one cmp of the same pair; all: the three stages in one process, marked copy written."
