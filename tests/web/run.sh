#!/usr/bin/env bash
# Builds the browser game into the test build, installs the test's node packages
# (npm ci, from package-lock.json) and runs web_test.mjs in headless Chromium.
set -u
src="${VX_SOURCE_DIR:?}"
bin="${VX_BINARY_DIR:?}"
replay="${VX_REPLAY:?}"
for tool in emcc node npm; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "${VX_CHROMIUM:-/usr/bin/chromium}" ] || { echo "skipped: chromium is not installed"; exit 77; }

site="$bin/web-site"
"$src/scripts/web-build" --out "$site" || { echo "FAIL: the browser build"; exit 1; }

# The same game with another data set (--data): the bundled one with every name
# in capitals, which the game must find in the browser's case-sensitive files.
upper="$bin/web-data-upper"
rm -rf "$upper" && mkdir -p "$upper"
for f in "$src"/data/*; do
  name=$(basename "$f")
  [ "$name" = tqfiles.lst ] || cp "$f" "$upper/${name^^}"
done
site2="$bin/web-site-upper"
"$src/scripts/web-build" --out "$site2" --data "$upper" || { echo "FAIL: the browser build with --data"; exit 1; }

# A data set without its model list: the game stops with a message.
broken="$bin/web-data-broken"
rm -rf "$broken" && cp -R "$src/data" "$broken" && rm -f "$broken/shpmdl.lst" "$broken/tqfiles.lst"
site3="$bin/web-site-broken"
"$src/scripts/web-build" --out "$site3" --data "$broken" || { echo "FAIL: the browser build with --data"; exit 1; }

# The test's packages, reinstalled only when the lock file changes.
mods="$bin/web-test-node"
mkdir -p "$mods"
if ! cmp -s "$src/tests/web/package-lock.json" "$mods/package-lock.json" || [ ! -d "$mods/node_modules" ]; then
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$mods/"
  (cd "$mods" && npm ci --ignore-scripts --no-audit --no-fund) || { echo "FAIL: npm ci"; exit 1; }
fi

# A recording made in the real window, for the page to watch (when an X server
# can be had; the test says it skips that check otherwise).
export VX_WINDOW_RECORDING=""
if [ -n "${VX_GAME:-}" ] && command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  rm -f "$bin/web-window.script"
  bash "$src/tests/web/window_recording.sh" "$VX_GAME" "$src/data" "$bin/web-window.script" &&
    VX_WINDOW_RECORDING="$bin/web-window.script"
fi

exec node "$src/tests/web/web_test.mjs" "$site" "$mods/node_modules" "$replay" "$src/data" "$site2" "$upper" "$site3"
