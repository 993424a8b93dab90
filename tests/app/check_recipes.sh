#!/usr/bin/env bash
# Runs the recipe for many pairs at once as the README, docs/batch.md and
# both manual pages give it, each as a reader copies it out (a manual page's
# block as man shows it), in sh over a few small pairs of each ending: one
# line for each pair, naming its files, and logs whose headers name them as
# given. Then reads a summary line's names back as docs/batch.md says.
# Arguments: the program, the source tree, a scratch folder.
set -euo pipefail
program=$(realpath "$1")
source=$2
scratch=$3

fail() {
  echo "check_recipes.sh: $*" >&2
  exit 1
}

# The fenced block after the line that names this script.
markdown_recipe() {
  awk 'inside && /^```/ { exit }
       inside { print }
       marked && /^```/ { inside = 1 }
       /check_recipes\.sh/ { marked = 1 }' "$1"
}

# The lines from .nf to .fi after the comment that names this script,
# rendered by man's formatter; the page's header, footer and indent dropped.
manual_recipe() {
  {
    echo '.TH RECIPE 1'
    echo '.nf'
    sed -n '/check_recipes\.sh/,/^\.fi/p' "$1" | sed -n '/^\.nf/,/^\.fi/{/^\.[nf][fi]$/!p}'
    echo '.fi'
  } | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou | grep -v 'RECIPE(1)' | grep -v '^ *$' | sed 's/^       //'
}

sjis() { iconv -f UTF-8 -t CP932; }

# pairs/NAME/a.dat and b.dat, and the summary line each is to have, its log
# in its folder.
make_pairs() {
  local pairs=$1/pairs
  mkdir -p "$pairs"/{same,data,lines,columns,trouble,"with space"}
  printf 'abc\r\nxy\r\n' >"$pairs/same/a.dat"
  printf 'abc\r\nxy\r\n' >"$pairs/same/b.dat"
  printf 'abc\r\n漢字\r\n' | sjis >"$pairs/data/a.dat"
  printf 'abd\r\n漢宇\r\n' | sjis >"$pairs/data/b.dat"
  printf 'a\r\nb\r\nc\r\n' >"$pairs/lines/a.dat"
  printf 'a\r\n' >"$pairs/lines/b.dat"
  printf 'ab\r\n' >"$pairs/columns/a.dat"
  printf 'abc\r\n' >"$pairs/columns/b.dat"
  printf 'abc\r\n' >"$pairs/trouble/a.dat"  # and no b.dat
  printf 'z\r\n' >"$pairs/with space/a.dat"
  printf 'y\r\n' >"$pairs/with space/b.dat"
}
expected_summary=$(
  line() { printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "pairs/$2/a.dat" "pairs/$2/b.dat" "${@:3}"; }
  line same same 2 2 0 0 pairs/same/log.txt
  line data data 2 2 2 2 pairs/data/log.txt
  line lines lines 3 1 - - pairs/lines/log.txt
  line columns columns 1 1 - - pairs/columns/log.txt
  line trouble trouble - - - - ""
  line data "with space" 1 1 1 1 "pairs/with space/log.txt"
)

check_recipe() {
  local document=$1 recipe=$2
  local work=$scratch/${document//\//-}
  rm -rf "$work"
  mkdir -p "$work/bin"
  ln -s "$program" "$work/bin/double-entry-verifier"
  make_pairs "$work"
  [ -n "$recipe" ] || fail "$document: no recipe after the line naming check_recipes.sh"
  grep -q 'double-entry-verifier --batch --summary' <<<"$recipe" ||
    fail "$document: the recipe read is not the one for many pairs: $recipe"

  (cd "$work" && PATH="$work/bin:$PATH" sh -c "$recipe" >recipe.out 2>recipe.err) ||
    fail "$document: the recipe ended with $?:"$'\n'"$(cat "$work/recipe.err")"
  [ "$(sort "$work/summary.tsv")" = "$(sort <<<"$expected_summary")" ] ||
    fail "$document: summary.tsv is not one line for each pair:"$'\n'"$(cat -A "$work/summary.tsv")"
  [ "$(sort "$work/recipe.out")" = "$(grep -v '^same' <<<"$expected_summary" | sort)" ] ||
    fail "$document: the recipe lists other than the pairs that differ or failed:"$'\n'"$(cat "$work/recipe.out")"
  [ "$(cat "$work/recipe.err")" = "double-entry-verifier: pairs/trouble/b.dat: ファイルが見つかりません" ] ||
    fail "$document: standard error holds other than the missing file:"$'\n'"$(cat "$work/recipe.err")"

  # The log of a pair that is the same holds no names.
  local pair
  for pair in data lines columns "with space"; do
    local header
    header=$(head -n 2 "$work/pairs/$pair/log.txt")
    [ "$header" = "File A : pairs/$pair/a.dat"$'\r\n'"File B : pairs/$pair/b.dat"$'\r' ] ||
      fail "$document: the log of $pair begins otherwise:"$'\n'"$(head -n 2 "$work/pairs/$pair/log.txt" | cat -A)"
  done
}

for document in README.md docs/batch.md; do
  check_recipe "$document" "$(markdown_recipe "$source/$document")"
done
for document in packaging/double-entry-verifier.1 packaging/ja/double-entry-verifier.1; do
  check_recipe "$document" "$(manual_recipe "$source/$document")"
done

# Names of a tab, a line feed and backslashes read back with printf '%b'.
names=$scratch/names
rm -rf "$names"
mkdir -p "$names"
name_a=$'tab\there\\.dat'
name_b=$'line\nfeed\\\\.dat'
printf 'abc\r\n' >"$names/$name_a"
printf 'abd\r\n' >"$names/$name_b"
line=$(cd "$names" && "$program" --batch --summary "$name_a" "$name_b") || [ $? -eq 1 ] ||
  fail "a pair named with a tab and a line feed did not end with 1"
[ "$(printf '%b' "$(cut -f 2 <<<"$line")")" = "$name_a" ] || fail "File A does not read back: $line"
[ "$(printf '%b' "$(cut -f 3 <<<"$line")")" = "$name_b" ] || fail "File B does not read back: $line"
[ "$(cut -f 1,4- <<<"$line")" = $'data\t1\t1\t1\t1\t' ] || fail "the counts of the named pair: $line"
echo "check_recipes.sh: every recipe gives one line for each pair"
