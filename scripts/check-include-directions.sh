#!/usr/bin/env bash
# Fails when an include of the project crosses the directions of its folders:
# a folder of the table may include its own files and those of the folders
# it lists (a listed folder stands for the folders below it too), nothing
# else of the project. Folders not in the table (tests, bench, fuzz) may
# include anything. Every include names its file from the project root.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder            the folders it may include
readonly table='
core/review         core/run core/logs core/align core/walk core/kernels core/platform core/io core/text
core/run            core/logs core/align core/walk core/platform core/io core/text
core/logs           core/align core/walk core/io core/text
core/align          core/walk core/kernels core/io core/text
core/walk           core/kernels core/io core/text core/platform
core/kernels        core/text
core/io
core/text
core/platform
screens/forms       screens/review screens/platform core/review core/run core/platform core/text
screens/review      screens/platform core/review core/run core/walk core/platform core/io core/text
screens/platform    core/platform core/text
batch               core
app                 batch screens core
'

declare -A may_include
while read -r folder targets; do
  [ -n "$folder" ] && may_include[$folder]=$targets
done <<<"$table"

# The folder of the table that holds `path`, or nothing.
folder_of() {
  local folder=$1
  while [ "$folder" != . ]; do
    if [ -n "${may_include[$folder]+set}" ]; then
      echo "$folder"
      return
    fi
    folder=$(dirname "$folder")
  done
}

# True when the folders listed for `from` hold `to`.
allowed() {
  local from=$1 to=$2 target
  for target in ${may_include[$from]}; do
    [[ "$to/" == "$target/"* ]] && return 0
  done
  return 1
}

crossings=0
while IFS= read -r -d '' file; do
  from=$(folder_of "$(dirname "$file")")
  [ -n "$from" ] || continue
  while IFS= read -r included; do
    if [ ! -f "$included" ]; then
      echo "$file: includes $included (not a file named from the project root)"
      crossings=$((crossings + 1))
      continue
    fi
    to=$(folder_of "$(dirname "$included")")
    [ -n "$to" ] || to=$(dirname "$included")
    if [ "$to" != "$from" ] && ! allowed "$from" "$to"; then
      echo "$file: includes $included (folder $from may not include folder $to)"
      crossings=$((crossings + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find core screens batch app -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$crossings" -gt 0 ]; then
  echo "$crossings include(s) cross the directions at the top of $0" >&2
  exit 1
fi
