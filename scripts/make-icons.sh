#!/usr/bin/env bash
# Draws the program's icon, two overlapping sheets with a check mark, at the
# sizes a desktop asks for. The PNGs are committed; run this after a change.
set -euo pipefail
cd "$(dirname "$0")/.."

# On a 32 x 32 grid: File A behind, File B in front, a green check on top.
shapes='
  stroke #1f3f7f fill #ffffff stroke-width 1.2
  roundrectangle 3,2 19,24 1.5,1.5
  stroke #8fa7cf stroke-width 1.2
  line 6,7 16,7  line 6,11 16,11  line 6,15 16,15  line 6,19 12,19
  stroke #1f3f7f fill #fff7d6 stroke-width 1.2
  roundrectangle 11,7 27,29 1.5,1.5
  stroke #c9a94f stroke-width 1.2
  line 14,12 24,12  line 14,16 24,16  line 14,20 19,20
  stroke #1d6b2a fill #2e9e3e stroke-width 1
  circle 23.5,23.5 23.5,30
  stroke #ffffff fill none stroke-width 2.4 stroke-linecap round stroke-linejoin round
  polyline 20,23.5 22.6,26.2 27,20.8
'

for n in 16 22 24 32 48 64 128 256; do
  out="resources/icons/hicolor/${n}x${n}/apps/double-entry-verifier.png"
  mkdir -p "$(dirname "$out")"
  scale=$(awk -v n="$n" 'BEGIN { printf "%.6f", n / 32 }')
  convert -size "${n}x${n}" xc:none \
    -draw "affine ${scale},0,0,${scale},0,0 ${shapes}" \
    -strip -define png:exclude-chunks=date,time "PNG32:${out}"
done
