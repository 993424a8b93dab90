#!/usr/bin/env bash
# Takes a screenshot of every screen of a whole run under Xvfb with openbox:
# the real program, driven by xdotool, stopped by gdb where a check starts
# reading so that the progress screens are caught as drawn at that moment.
# Usage: scripts/screenshots.sh [output folder] [build folder] [scale] [screen]
# SCALE is QT_SCALE_FACTOR (1: 96 DPI); SCREEN the display's size in pixels.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
build=$(realpath "${2:-build}")
scale=${3:-1}
screen=${4:-1024x768}
# The screens' program itself, so that gdb stops in it rather than in the
# entry that hands over to it.
program="$build/libexec/double-entry-verifier/double-entry-verifier-screens"
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d /tmp/verifier-shots.XXXXXX)
display=":$((90 + RANDOM % 9))"
stop() { [ -n "${1:-}" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }
cleanup() {
  stop "${app_pid:-}"
  stop "${wm_pid:-}"
  stop "${x_pid:-}"
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 "${screen}x24" -dpi 96 -nolisten tcp &
x_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox 2>/dev/null &
wm_pid=$!
sleep 1

# A pair with one difference; ASCII paths, since xdotool types only ASCII.
printf 'abc\r\ndef\r\n' >"$work/a.txt"
printf 'abd\r\ndef\r\n' >"$work/b.txt"

shot() { sleep 0.8; import -window root "$out/$1.png"; echo "$out/$1.png"; }
key() { xdotool key --clearmodifiers "$@"; }

# gdb takes a screenshot each time a file is opened for reading: the input
# check opens both files, then each check opens them again after its pump.
cat >"$work/gdb.cmd" <<GDB
set pagination off
set \$n = 0
break verify::TextFiles::OpenInput
commands
  silent
  set \$n = \$n + 1
  eval "shell import -window root $work/open-%d.png", \$n
  continue
end
run
GDB
(cd "$work" && QT_SCALE_FACTOR=$scale exec gdb -q -batch -x "$work/gdb.cmd" --args "$program" \
  >"$work/gdb.log" 2>&1) &
app_pid=$!
sleep 3

key Tab Tab Tab Tab Tab space          # the browse button of File A
shot 0-open-dialog
key Escape
sleep 0.5
key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab   # back to File A
xdotool type --delay 20 "$work/a.txt"
key Tab
xdotool type --delay 20 "$work/b.txt"
key Tab
xdotool type --delay 20 "2"
shot 1-frmFileLoad
key Tab Return                          # cmdGo
shot 2-frmMSG
key Return                              # cmdOK: the column-count check
shot 3-columns-match
key Return
shot 4-frmMSG2
key Return                              # cmdOK2: the data comparison
shot 5-frmEnd
key Return                              # cmdYes: the save dialog
shot 6-save-dialog
save_as() { key ctrl+a; xdotool type --delay 20 "$1"; key Return; }
save_as "$work/a.txt"                   # refused before the question to replace it
shot 6a-log-over-file-a
key Return
shot 6b-save-dialog-kept
save_as /nonexistent/log.txt            # cannot be written
shot 6c-log-not-saved
key Return
shot 6d-save-dialog-again
save_as log.txt
shot 7-frmEnd3
key Return                              # cmdEnd ends the program
sleep 1

# Hits 3 and 5: the first file opened by each check, after its pump.
cp "$work/open-3.png" "$out/3-frmWork1.png" && echo "$out/3-frmWork1.png"
cp "$work/open-5.png" "$out/5-frmWork2.png" && echo "$out/5-frmWork2.png"
[ -f "$work/log.txt" ] && echo "log saved: $(wc -c <"$work/log.txt") bytes"
