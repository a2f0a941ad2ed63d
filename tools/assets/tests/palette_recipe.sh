#!/usr/bin/env bash
# The recipe of docs/modding.md, from pictures drawn by another program
# (ImageMagick) to a texture and an icon the game shows right: converted with
# `vantorix-assets palette`, dropped into a copy of the bundled set, and
# checked with vantorix-check, which warns of any image whose palette is not
# the game palette. A picture of the wrong size is refused.
# Usage: palette_recipe.sh VANTORIX-ASSETS VANTORIX-CHECK DATA-DIR
set -eu
assets=$1 check=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/set"
rm -f "$work/set/tqfiles.lst"

# A hull texture: a gradient, dithered; an icon on a magenta background.
convert -size 64x64 gradient:'#c02020-#202080' -fill white -draw 'rectangle 20,20 43,43' "$work/hull.png"
convert -size 66x36 xc:'#ff00ff' -fill '#ffd700' -draw 'circle 33,18 33,6' "$work/icon.png"
"$assets" palette "$work/hull.png" "$work/set/tex01.bmp" --kind texture --dither
"$assets" palette "$work/icon.png" "$work/set/icon1.bmp" --kind icon --transparent '#ff00ff'

# The set still checks clean of image warnings, and the files are what the game reads.
if ! "$check" "$work/set" > "$work/check.txt"; then
  cat "$work/check.txt"; echo "vantorix-check refused the set" >&2; exit 1
fi
if grep -E 'tex01\.bmp|icon1\.bmp|texture 1[^0-9]|icon of class 1' "$work/check.txt"; then
  echo "vantorix-check warns about a converted picture" >&2; exit 1
fi
python3 - "$work/set/icon1.bmp" "$work/set/tex01.bmp" <<'PY'
import struct, sys
def bmp(path):
    b = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', b, 10)
    w, h, planes, bits, compression = struct.unpack_from('<iiHHI', b, 18)
    assert bits == 8 and compression == 0, (path, bits, compression)
    table = [tuple(b[54 + 4 * i + k] for k in (2, 1, 0)) for i in range(256)]
    stride = (w + 3) & ~3
    pixel = lambda x, y: b[offset + (abs(h) - 1 - y) * stride + x] if h > 0 else b[offset + y * stride + x]
    return w, abs(h), table, pixel
w, h, table, px = bmp(sys.argv[1])
assert (w, h) == (66, 36), (w, h)
assert px(0, 0) == 0 and px(65, 35) == 0, 'the background did not become colour 0'
r, g, b = table[px(33, 18)]
assert r > 150 and g > 100 and b < 80, ('the gold came out as', (r, g, b))
w, h, table, px = bmp(sys.argv[2])
r, g, b = table[px(32, 32)]
assert min(r, g, b) > 200, ('the white square came out as', (r, g, b))
assert px(0, 0) != 0 and table[px(0, 0)][0] > table[px(0, 0)][2], 'the red end of the gradient is lost'
PY

# The wrong size is refused with status 1 and a message naming the size.
set +e
"$assets" palette "$work/hull.png" "$work/wrong.bmp" --kind icon 2> "$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "a 64x64 picture as an icon: status $rc" >&2; exit 1; }
grep -q '64x64; an icon must be 66x36' "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
[ ! -e "$work/wrong.bmp" ] || { echo "a refused picture was written" >&2; exit 1; }
echo "palette recipe works"
