#!/usr/bin/env bash
# Times the three stages on code page 932 pairs of every shape against cmp,
# all in one run, and prints one table: each stage's ratio to cmp as
# min/median/max over the runs, and the peak resident memory.
#
#   [RUNS=5] [SHAPES="same diff1 ..."] [SAVE_SHAPES="everyline ..."] [SAVE_ENCODING=utf-8]
#   [WRONG_SAVE_MB=16] [LIST_SHAPES="slips"] [SMALL_SHAPES="same everyline"] [SMALL_MB=1]
#   [SMALL_ROUNDS=11] [OLD_CMP_OUT=yes|no]
#     bench/run.sh [DATA_FOLDER] [SIZES_IN_MB...]
#
# SAVE_SHAPES (default "diff1 everyline halfwidth_mixed twins_diff retyped
# wrong") are timed saving the data log too, in code page 932 or
# SAVE_ENCODING, against cp of the log just saved. "wrong" and "wrong_mixed"
# make a log about 60 times their size (15 GB of a 256 MB pair), so they are
# saved once, on a pair of WRONG_SAVE_MB (a log of about 1 GB), whatever the
# sizes given.
#
# LIST_SHAPES (default "slips", whose line counts differ; empty for none)
# are timed saving the list of the lines that one file has and the other
# lacks, against the line counts of the same run.
#
# SMALL_SHAPES (default "same everyline"; empty for none) are pairs of
# SMALL_MB run whole by the program, as an office runs thousands of them:
# the batch mode from its start to its exit, against cmp -l of the same pair,
# 20 runs of each in turn per round, so that start-up counts as it does there.
#
# OLD_CMP_OUT=no removes cmp_out.txt before every run, so that the data
# comparison makes a new one instead of replacing the one of the run before:
# the difference in the "all" column is what replacing costs.
#
# Defaults: /tmp/verify-bench, 256 MB, every shape of bench/make_pair.cpp.
# Pairs are generated once and kept in DATA_FOLDER; only the pair measured
# (and the identical one that cmp reads) stays in the page cache, and what
# the runs before wrote is written out (sync) before each run.
set -euo pipefail
cd "$(dirname "$0")/.."

data=${1:-/tmp/verify-bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(256)
runs=${RUNS:-5}
old_cmp_out=${OLD_CMP_OUT:-yes}
save_encoding=${SAVE_ENCODING:-shift_jis}
read -r -a save_shapes <<<"${SAVE_SHAPES-diff1 everyline halfwidth_mixed twins_diff retyped wrong}"
wrong_save_mb=${WRONG_SAVE_MB:-16}
read -r -a list_shapes <<<"${LIST_SHAPES-slips}"
read -r -a small_shapes <<<"${SMALL_SHAPES-same everyline}"
small_mb=${SMALL_MB:-1}
small_rounds=${SMALL_ROUNDS:-11}
read -r -a shapes <<<"${SHAPES:-same diff1 everyline everyline2 wrong wrong_mixed halfwidth_mixed twins twins_diff retyped other crlf_lf crlf_cr long_same long_diff long_shift shift one_line lf_same cr_same short_lf}"

if [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends time
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVERIFIER_BUILD_GUI=OFF -DVERIFIER_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j4 --target verify_bench verify_bench_data double-entry-verifier >/dev/null
bench=build-bench/bench/verify_bench
program=$PWD/build-bench/app/double-entry-verifier
mkdir -p "$data"

pair() {  # SIZE SHAPE -> prints the two paths, generating them if missing
  local a="$data/$1_$2_a.txt" b="$data/$1_$2_b.txt"
  [ -s "$a" ] && [ -s "$b" ] || build-bench/bench/verify_bench_data "$a" "$b" "$1" "$2"
  echo "$a $b"
}

# Reads the given files into the page cache and drops every other file of
# the data folder from it, as on an operator's machine that holds one pair:
# otherwise the pairs of the other shapes fill the cache, and every page of a
# new marked copy waits for one of theirs to be reclaimed.
only_in_cache() {
  local file kept
  for file in "$data"/*; do
    [ -f "$file" ] || continue
    kept=""
    for keep in "$@"; do [ "$file" = "$keep" ] && kept=yes; done
    [ -n "$kept" ] || dd if="$file" iflag=nocache count=0 status=none
  done
  cat "$@" >/dev/null
}

# Seconds of one cmp -l that reads both files to their end. Piped, since cmp
# stops at once when its output is /dev/null.
time_cmp() {
  local TIMEFORMAT=%3R
  { time cmp -l "$1" "$2" | cat >/dev/null; } 2>&1
}

# "min median max" of the numbers on stdin, to two places; "-" for a stage
# that did not run.
spread() {
  sort -g | awk '$1 == "-" { print "-"; done = 1; exit } { v[NR] = $1 } END {
    if (done) exit
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f/%.2f/%.2f", v[1], m, v[NR] }'
}

# Milliseconds of one run of the command, the mean of 20 run one after the
# other; its status and output are not looked at.
time_runs() {
  local TIMEFORMAT=%3R
  { time for ((i = 0; i < 20; ++i)); do "$@" >"$data/.small" 2>&1 || :; done; } 2>&1 |
    awk '{ print $1 * 1000 / 20 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [ ${#small_shapes[@]} -gt 0 ]; then
  printf '%-5s %-15s %8s %8s  %-18s\n' MB pair cmp_ms run_ms run/cmp
  for shape in "${small_shapes[@]}"; do
    read -r a b < <(pair "$small_mb" "$shape")
    only_in_cache "$a" "$b"
    cmp_times=() run_times=() ratios=()
    for ((round = 0; round < small_rounds; ++round)); do
      sync
      t_cmp=$(time_runs cmp -l "$a" "$b")
      t_run=$(time_runs "$program" --batch "$a" "$b")
      cmp_times+=("$t_cmp") run_times+=("$t_run")
      ratios+=("$(awk -v r="$t_run" -v c="$t_cmp" 'BEGIN { print r / c }')")
    done
    printf '%-5s %-15s %8.2f %8.2f  %-18s\n' "$small_mb" "$shape" \
      "$(printf '%s\n' "${cmp_times[@]}" | median)" "$(printf '%s\n' "${run_times[@]}" | median)" \
      "$(printf '%s\n' "${ratios[@]}" | spread)"
  done
  rm -f "$data/.small" "$data/cmp_out.txt"
  echo "cmp_ms, run_ms: median milliseconds of one cmp -l and of one whole batch run of the pair"
  echo "(the marked copy written, no log), each the mean of 20 in a row; run/cmp: their ratio in"
  echo "each of $small_rounds rounds, min/median/max."
  echo
fi

printf '%-5s %-15s %6s  %-18s %-18s %-18s %-18s %7s\n' \
  MB pair cmp lines columns data all peakMiB
for mb in "${sizes[@]}"; do
  read -r base_a base_b < <(pair "$mb" same)
  for shape in "${shapes[@]}"; do
    [ "$shape" != slips ] || continue  # its line counts differ: the list's table
    read -r a b < <(pair "$mb" "$shape")
    only_in_cache "$base_a" "$base_b" "$a" "$b"
    ratios=() cmp_times=() peak=0 ended=""
    for ((run = 0; run < runs; ++run)); do
      # The marked copies of the runs before are written out first, as on a
      # machine that runs one comparison at a time.
      sync
      t_cmp=$(time_cmp "$base_a" "$base_b")
      cmp_times+=("$t_cmp")
      [ "$old_cmp_out" = yes ] || rm -f "$data/cmp_out.txt"
      # A stage that ends the program is timed all the same, as where the
      # column check finds lengths that differ; the run is void only where
      # no stage was timed.
      /usr/bin/time -o "$data/.time" -f '%M' "$bench" all "$a" "$b" >"$data/.stages" 2>"$data/.messages" || true
      if ! grep -q ' s$' "$data/.stages"; then
        ended=yes
        break
      fi
      rss=$(grep -E '^[0-9]+$' "$data/.time" | tail -1)
      [ "$rss" -gt "$peak" ] && peak=$rss
      ratios+=("$(awk -v c="$t_cmp" '$3 == "s" { t[$1] = $2; sum += $2 }
        function ratio(stage) { return stage in t ? t[stage] / c : "-" }
        END { print ratio("lines"), ratio("columns"), ratio("data"), sum / c }' "$data/.stages")")
    done
    row=$(printf '%-5s %-15s' "$mb" "$shape")
    if [ -n "$ended" ]; then
      echo "$row  the program would end: $(tail -2 "$data/.messages" | head -1)"
      continue
    fi
    row+=$(printf ' %6.3f' "$(printf '%s\n' "${cmp_times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')")
    for column in 1 2 3 4; do
      row+=$(printf '  %-18s' "$(printf '%s\n' "${ratios[@]}" | awk -v c="$column" '{ print $c }' | spread)")
    done
    printf '%s %7.1f\n' "$row" "$(awk -v m="$peak" 'BEGIN { print m / 1024 }')"
  done
done
echo "cmp: median seconds of one cmp -l of the identical pair of that size, run before each stage run."
echo "Stages: ratio to that cmp in the same run, min/median/max of $runs runs; all: the three"
echo "stages in one process (marked copy written, no log saved), or as many as ran: -, a stage"
echo "after one that ends the run. peakMiB: largest resident set."
echo "cmp_out.txt: $([ "$old_cmp_out" = yes ] && echo "the one of the run before replaced" || echo "made anew, none there before")."

if [ ${#list_shapes[@]} -gt 0 ]; then
  echo
  printf '%-5s %-15s %9s %6s  %-18s %-18s %-18s %7s\n' MB pair lines_in_A cmp lines list list/lines peakMiB
  for mb in "${sizes[@]}"; do
    for shape in "${list_shapes[@]}"; do
      read -r base_a base_b < <(pair "$mb" same)
      read -r a b < <(pair "$mb" "$shape")
      only_in_cache "$base_a" "$base_b" "$a" "$b"
      log="$data/lines.txt"
      rows=() cmp_times=() peak=0
      for ((run = 0; run < runs; ++run)); do
        sync
        t_cmp=$(time_cmp "$base_a" "$base_b")
        cmp_times+=("$t_cmp")
        /usr/bin/time -o "$data/.time" -f '%M' "$bench" list "$a" "$b" "$log" >"$data/.stages" 2>/dev/null || true
        rss=$(grep -E '^[0-9]+$' "$data/.time" | tail -1)
        [ "$rss" -gt "$peak" ] && peak=$rss
        rows+=("$(awk -v c="$t_cmp" '$3 == "s" { t[$1] = $2 } END { print t["lines"] / c, t["list"] / c, t["list"] / t["lines"] }' "$data/.stages")")
      done
      printf '%-5s %-15s %9s %6.3f' "$mb" "$shape" "$(wc -l <"$a")" \
        "$(printf '%s\n' "${cmp_times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
      for column in 1 2 3; do
        printf '  %-18s' "$(printf '%s\n' "${rows[@]}" | awk -v c="$column" '{ print $c }' | spread)"
      done
      printf ' %7.1f\n' "$(awk -v m="$peak" 'BEGIN { print m / 1024 }')"
      echo "  named in the list: $(iconv -f cp932 -t utf-8 "$log" | grep -c 'にだけある行') lines"
      rm -f "$log"
    done
  done
  echo "lines: the input check (line counts) as a ratio to cmp -l of the identical pair; list: saving"
  echo "the list (both files aligned again); list/lines: the two in the same run; min/median/max."
fi

[ ${#save_shapes[@]} -gt 0 ] || exit 0
echo
printf '%-5s %-15s %8s %7s %7s  %-18s %-18s %7s\n' MB pair logMB cp cat save save/cat peakMiB
for mb in "${sizes[@]}"; do
  for shape in "${save_shapes[@]}"; do
    save_mb=$mb
    if [ "$shape" = wrong ] || [ "$shape" = wrong_mixed ]; then
      [ "$mb" = "${sizes[0]}" ] || continue
      save_mb=$wrong_save_mb
    fi
    read -r a b < <(pair "$save_mb" "$shape")
    only_in_cache "$a" "$b"
    log="$data/log.txt"
    ratios=() cat_ratios=() cp_times=() cat_times=() peak=0
    for ((run = 0; run < runs; ++run)); do
      sync
      if ! /usr/bin/time -o "$data/.time" -f '%M' "$bench" save "$a" "$b" "$log" "$save_encoding" >"$data/.stages" 2>/dev/null; then
        echo "$save_mb $shape: the log was not saved: $(tail -1 "$data/.stages")"
        break
      fi
      rss=$(tail -1 "$data/.time")
      [ "$rss" -gt "$peak" ] && peak=$rss
      t_cp=$({ TIMEFORMAT=%3R; time cp "$log" "$log.copy"; } 2>&1)
      rm -f "$log.copy"
      # cp copies in the kernel (copy_file_range); cat reads and writes
      # through user memory, as the save does.
      t_cat=$({ TIMEFORMAT=%3R; time cat "$log" >"$log.copy"; } 2>&1)
      rm -f "$log.copy"
      cp_times+=("$t_cp") cat_times+=("$t_cat")
      ratios+=("$(awk -v c="$t_cp" '$1 == "save" { print $2 / c }' "$data/.stages")")
      cat_ratios+=("$(awk -v c="$t_cat" '$1 == "save" { print $2 / c }' "$data/.stages")")
    done
    [ ${#ratios[@]} -eq "$runs" ] || continue
    printf '%-5s %-15s %8.0f %7.3f %7.3f  %-18s %-18s %7.1f\n' "$save_mb" "$shape" \
      "$(stat -c %s "$log" | awk '{ print $1 / 1048576 }')" \
      "$(printf '%s\n' "${cp_times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
      "$(printf '%s\n' "${cat_times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
      "$(printf '%s\n' "${ratios[@]}" | spread)" "$(printf '%s\n' "${cat_ratios[@]}" | spread)" \
      "$(awk -v m="$peak" 'BEGIN { print m / 1024 }')"
    rm -f "$log"
  done
done
echo "save: seconds of saving the data log in $save_encoding (made again from the files, as when the operator saves"
echo "it), as a ratio to cp of the saved log in the same run, min/median/max; save/cat: the same"
echo "against cat of the log into a new file; cp, cat: median seconds. cp copies in the kernel"
echo "(copy_file_range), cat through user memory as the save does."
