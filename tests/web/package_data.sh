#!/usr/bin/env bash
# The browser game's data package (scripts/web-data) from a set that holds,
# beside its files, names that lead elsewhere: only the regular files inside the
# set go in, each name left out is printed with its reason, a FIFO holds nothing
# up, and a packaging that fails leaves the package made before in place.
# Exit status 77 marks it skipped (emscripten's packager missing; ./test installs it).
set -u
src="${VX_SOURCE_DIR:?}"
[ -f /usr/share/emscripten/tools/file_packager.py ] && command -v python3 >/dev/null 2>&1 ||
  { echo "skipped: emscripten's file packager is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; for f in err files; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done; exit 1; }
pack() { timeout 60 "$src/scripts/web-data" "$@" 2>"$work/err"; status=$?; }
# The names a package holds, from its loader.
listed() { grep -o '"filename": *"[^"]*"' "$1/vantorix-data.js" | sed 's/.*"\/data\///; s/"$//' | sort; }

set="$work/set"
mkdir -p "$set/sub"
printf 'alpha\n' >"$set/a.txt"
printf 'not for the web\n' >"$work/private.txt"
ln -s a.txt "$set/inner.txt"
ln -s ../private.txt "$set/readme.txt"
ln -s /dev/zero "$set/zero.bin"
mkfifo "$set/pipe.bin"
printf 'a log\r\n' >"$set/tqfiles.lst"

out="$work/out"
pack "$set" "$out"
[ "$status" = 0 ] || fail "packaging a set with a FIFO and links: status $status"
listed "$out" >"$work/files"
printf 'a.txt\ninner.txt\n' | cmp -s - "$work/files" || fail "the package holds other names than a.txt and inner.txt"
grep -q "not for the web" "$out/vantorix.data" && fail "the private file outside the set was packaged"
while IFS='|' read -r name why; do
  grep -qF "'$name' ($why)" "$work/err" || fail "$name is not reported as left out ($why)"
done <<LIST
readme.txt|a link to outside the set
zero.bin|a link to outside the set
pipe.bin|not a regular file
sub|a folder
tqfiles.lst|the game's log of loaded files
LIST
[ "$(ls -A "$out" | sort | tr '\n' ' ')" = "vantorix-data.js vantorix.data " ] || fail "other files left in the output: $(ls -A "$out")"

# A manifest naming a file the set lacks stops the packaging; the package in place stays whole.
cp "$out/vantorix.data" "$work/before.data"
printf 'a.txt\nmissing.txt\n' >"$work/manifest.txt"
pack --listed "$work/manifest.txt" "$set" "$out"
[ "$status" = 1 ] || fail "a manifest naming a missing file: status $status, not 1"
grep -q "missing.txt" "$work/err" || fail "the missing name is not reported"
cmp -s "$out/vantorix.data" "$work/before.data" || fail "the package made before was changed"
[ "$(ls -A "$out" | wc -l)" = 2 ] || fail "a temporary file was left in the output: $(ls -A "$out")"

# The bundled set through its manifest: every file it names, nothing else.
pack --listed "$src/data/manifest.txt" "$src/data" "$work/bundled"
[ "$status" = 0 ] || fail "packaging the bundled set: status $status"
listed "$work/bundled" >"$work/files"
sort "$src/data/manifest.txt" | cmp -s - "$work/files" || fail "the bundled package is not the manifest's names"
echo "data package test passed"
