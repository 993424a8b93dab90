#!/usr/bin/env bash
# The program's processor time, and its time when the machine is full or
# when it runs back to back, each against cmp. Three tables:
#
#   cpu    one pair at a time: wall seconds and CPU seconds (user+sys) per GB
#          of File A, of the three stages in one process and of one cmp -l
#          of the identical pair, program and cmp in shuffled order, sync
#          before each, medians of RUNS;
#   many   N pairs of S MB at once under xargs -P N (N the CPUs this shell
#          may use): the total wall time and CPU time of all N against N cmps
#          of identical pairs run the same way, medians of RUNS;
#   again  the pair compared twice without sync between, so that the second
#          run replaces a cmp_out.txt still being written back, against a run
#          after sync, alternated, medians of RUNS.
#
#   [RUNS=5] [CPU_SHAPES="same diff1 everyline wrong_mixed halfwidth_mixed twins twins_diff retyped"]
#   [CPU_MB=256]
#   [MANY=N] [MANY_MB=256] [MANY_SHAPE=diff1] [AGAIN_MB=1000] [AGAIN_SHAPE=same]
#   [TABLES="cpu many again"]
#     bench/load.sh [DATA_FOLDER]
#
# Pairs are generated once into DATA_FOLDER (default /tmp/verify-bench) as
# bench/run.sh makes them; the N pairs of the many table are hard links to
# one pair, each in a folder of its own for its cmp_out.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

data=${1:-/tmp/verify-bench}
runs=${RUNS:-5}
read -r -a cpu_shapes <<<"${CPU_SHAPES:-same diff1 everyline wrong_mixed halfwidth_mixed twins twins_diff retyped}"
read -r -a tables <<<"${TABLES:-cpu many again}"
cpu_mb=${CPU_MB:-256}
many=${MANY:-$(nproc)}
many_mb=${MANY_MB:-256}
many_shape=${MANY_SHAPE:-diff1}
again_mb=${AGAIN_MB:-1000}
again_shape=${AGAIN_SHAPE:-same}

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVERIFIER_BUILD_GUI=OFF -DVERIFIER_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j4 --target verify_bench verify_bench_data >/dev/null
bench=$PWD/build-bench/bench/verify_bench
mkdir -p "$data"

pair() {  # SIZE SHAPE -> prints the two paths, generating them if missing
  local a="$data/$1_$2_a.txt" b="$data/$1_$2_b.txt"
  [ -s "$a" ] && [ -s "$b" ] || build-bench/bench/verify_bench_data "$a" "$b" "$1" "$2"
  echo "$a $b"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "wall cpu" seconds of a command, cpu the user and system time of it and its children.
timed() {
  /usr/bin/time -o "$data/.time" -f '%e %U %S' "$@" >/dev/null 2>&1 || true
  awk 'END { print $1, $2 + $3 }' "$data/.time"
}

run_program() { timed "$bench" all "$1" "$2"; }
run_cmp() { timed sh -c 'cmp -l "$1" "$2" | cat' sh "$1" "$2"; }

# Column COLUMN of the rows of the array named NAME, its median.
median_of() {
  local -n rows=$1
  printf '%s\n' "${rows[@]}" | awk -v c="$2" '{ print $c }' | median
}

if [[ " ${tables[*]} " == *" cpu "* ]]; then
  read -r base_a base_b < <(pair "$cpu_mb" same)
  printf '%-5s %-15s %7s %7s %6s  %7s %7s %6s\n' MB pair cmp_s prog_s wall cmpCPU progCPU cpu
  for shape in "${cpu_shapes[@]}"; do
    read -r a b < <(pair "$cpu_mb" "$shape")
    cat "$base_a" "$base_b" "$a" "$b" >/dev/null
    program=() cmps=()
    for ((run = 0; run < runs; ++run)); do
      for which in $(printf 'program\ncmp\n' | shuf); do
        sync
        if [ "$which" = program ]; then program+=("$(run_program "$a" "$b")"); else cmps+=("$(run_cmp "$base_a" "$base_b")"); fi
      done
    done
    gb=$(stat -c %s "$a" | awk '{ print $1 / 1e9 }')
    awk -v mb="$cpu_mb" -v shape="$shape" -v gb="$gb" \
      -v cw="$(median_of cmps 1)" -v cc="$(median_of cmps 2)" \
      -v pw="$(median_of program 1)" -v pc="$(median_of program 2)" 'BEGIN {
      printf "%-5s %-15s %7.3f %7.3f %6.2f  %7.2f %7.2f %6.2f\n", mb, shape, cw, pw, pw / cw, cc / gb, pc / gb, pc / cc }'
  done
  echo "cmp_s, prog_s: median wall seconds of cmp -l of the identical pair and of the three stages;"
  echo "wall: their ratio; cmpCPU, progCPU: median CPU seconds (user+sys) per GB of File A; cpu: their ratio."
  echo
fi

if [[ " ${tables[*]} " == *" many "* ]]; then
  read -r same_a same_b < <(pair "$many_mb" same)
  read -r a b < <(pair "$many_mb" "$many_shape")
  rm -rf "$data/many"
  for ((i = 0; i < many; ++i)); do
    mkdir -p "$data/many/$i"
    ln "$a" "$data/many/$i/a.txt"
    ln "$b" "$data/many/$i/b.txt"
    ln "$same_a" "$data/many/$i/same_a.txt"
    ln "$same_b" "$data/many/$i/same_b.txt"
  done
  cat "$a" "$b" "$same_a" "$same_b" >/dev/null
  all_programs() {
    timed sh -c 'seq 0 $(($2 - 1)) | xargs -P "$2" -I{} "$3" all "$1/{}/a.txt" "$1/{}/b.txt"' \
      sh "$data/many" "$many" "$bench"
  }
  all_cmps() {
    timed sh -c 'seq 0 $(($2 - 1)) | xargs -P "$2" -I{} sh -c "cmp -l \"\$0\" \"\$1\" | cat" "$1/{}/same_a.txt" "$1/{}/same_b.txt"' \
      sh "$data/many" "$many"
  }
  program=() cmps=()
  for ((run = 0; run < runs; ++run)); do
    for which in $(printf 'program\ncmp\n' | shuf); do
      sync
      if [ "$which" = program ]; then program+=("$(all_programs)"); else cmps+=("$(all_cmps)"); fi
    done
  done
  printf '%-5s %-15s %5s %7s %7s %6s  %7s %7s %6s\n' MB pair N cmp_s prog_s wall cmpCPU progCPU cpu
  awk -v mb="$many_mb" -v shape="$many_shape" -v n="$many" \
    -v cw="$(median_of cmps 1)" -v cc="$(median_of cmps 2)" \
    -v pw="$(median_of program 1)" -v pc="$(median_of program 2)" 'BEGIN {
    printf "%-5s %-15s %5d %7.3f %7.3f %6.2f  %7.2f %7.2f %6.2f\n", mb, shape, n, cw, pw, pw / cw, cc, pc, pc / cc }'
  echo "N pairs at once under xargs -P N: cmp_s, prog_s the median total wall seconds of N cmp -l of"
  echo "identical pairs and of N runs of the three stages; cmpCPU, progCPU their total CPU seconds."
  rm -rf "$data/many"
  echo
fi

if [[ " ${tables[*]} " == *" again "* ]]; then
  read -r a b < <(pair "$again_mb" "$again_shape")
  read -r base_a base_b < <(pair "$again_mb" same)
  cat "$a" "$b" "$base_a" "$base_b" >/dev/null
  synced=() again=() cmps=()
  for ((run = 0; run < runs; ++run)); do
    sync
    cmps+=("$(run_cmp "$base_a" "$base_b")")
    run_program "$a" "$b" >/dev/null  # a cmp_out.txt to replace
    sync
    synced+=("$(run_program "$a" "$b")")
    # Replaces the one just written, which is still being written back.
    again+=("$(run_program "$a" "$b")")
  done
  printf '%-5s %-15s %7s %8s %8s %6s\n' MB pair cmp_s synced_s again_s again
  awk -v mb="$again_mb" -v shape="$again_shape" -v c="$(median_of cmps 1)" \
    -v s="$(median_of synced 1)" -v g="$(median_of again 1)" 'BEGIN {
    printf "%-5s %-15s %7.3f %8.3f %8.3f %6.2f\n", mb, shape, c, s, g, g / s }'
  echo "synced_s: median wall seconds of the three stages after sync; again_s: the same run at once"
  echo "after it, without sync, replacing a cmp_out.txt still being written back; again: their ratio."
fi
