#!/usr/bin/env bash
# Takes screenshots of the review window under Xvfb with openbox: the real
# program, given File A and File B on its command line and driven by
# xdotool through the checks to the result screen and its review button.
# Usage: scripts/review-screenshots.sh OUTPUT.png FILE_A FILE_B [SCALE] [WAIT_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
file_a=$(realpath "$2")
file_b=$(realpath "$3")
scale=${4:-1}
wait_seconds=${5:-3}
program="$PWD/build/app/double-entry-verifier"
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }

display=":$((80 + RANDOM % 9))"
stop() { [ -n "${1:-}" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null || true; }
cleanup() {
  stop "${app_pid:-}"
  stop "${wm_pid:-}"
  stop "${x_pid:-}"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 "$((1024 * scale))x$((768 * scale))x24" -dpi 96 -nolisten tcp &
x_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox 2>/dev/null &
wm_pid=$!
sleep 1

key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }
QT_SCALE_FACTOR=$scale "$program" "$file_a" "$file_b" >/dev/null 2>&1 &
app_pid=$!
sleep 3
key Tab Tab Tab Return       # cmdGo: the input check
key Return                   # cmdOK: the column-count check
sleep "$wait_seconds"
key Return                   # the columns agree
key Return                   # cmdOK2: the data comparison
sleep "$wait_seconds"
key Tab Tab space            # cmdReview
sleep "$wait_seconds"
key F8                       # the second difference
sleep 1
window=$(xdotool search --name "違いの確認" | head -1)
import -window "$window" "$out"
echo "$out"
