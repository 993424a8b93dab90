#!/usr/bin/env bash
# Renders the program's icon, drawn once as the scalable SVG, at the PNG
# sizes a desktop asks for (rsvg-convert, from librsvg2-bin). The PNGs are
# committed; run this after a change to the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."

icons=resources/icons/hicolor
svg=$icons/scalable/apps/double-entry-verifier.svg
for n in 16 22 24 32 48 64 128 256; do
  out=$icons/${n}x${n}/apps/double-entry-verifier.png
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$n" --height "$n" --format png --output "$out" "$svg"
done
