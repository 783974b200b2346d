#!/usr/bin/env bash
# Remakes the LibreOffice fixtures from drawing.svg. Needs LibreOffice Draw
# (apt-get install libreoffice-draw) and ImageMagick; the build and tests do not.
# LibreOffice writes drawing.emf and drawing.wmf, then renders each of them centred
# on an A4 page; the picture's own area of that page is kept as the reference.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
export HOME=$work
soffice --headless --convert-to emf drawing.svg >/dev/null
soffice --headless --convert-to wmf drawing.svg >/dev/null
# The picture's size in pixels from the enhanced metafile's frame (0.01 mm at 96 dpi),
# and where it lies centred on the 210 x 297 mm page.
read -r width height left top < <(python3 - <<'PY'
import struct
frame = struct.unpack('<4i', open('drawing.emf', 'rb').read()[24:40])
w, h = (frame[2] - frame[0]) * 96 / 2540, (frame[3] - frame[1]) * 96 / 2540
print(round(w), round(h), round((210 * 96 / 25.4 - w) / 2), round((297 * 96 / 25.4 - h) / 2))
PY
)
for kind in emf wmf; do
  soffice --headless --convert-to png --outdir "$work/$kind" "drawing.$kind" >/dev/null
  convert "$work/$kind/drawing.png" -crop "${width}x${height}+${left}+${top}" +repage "libreoffice-$kind.png"
done
rm -rf "$work"
