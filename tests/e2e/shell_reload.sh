#!/usr/bin/env bash
# --reload in the real game in a real X server (Xvfb): a texture of the data
# set written while the game runs starts the game again from its instruction
# screen on the new files, and the data checker's findings go to stderr (a
# notice in the game says how many and the first); the
# game's own loaded-files log, which it writes at every start, starts nothing.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"

if [ "${1:-}" != inside ]; then
  for tool in Xvfb xvfb-run xdotool import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -x "$game" ] || { echo "vantorix is not built"; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" inside
fi

. "$(dirname "$0")/lib/session.sh"

count() {
  python3 - "$work/$1.rgb" "$2" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
want = bytes(int(v) for v in sys.argv[2].split(","))
print(sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == want))
PY
}
green="0,170,0"   # the game's "ORE:" text
red="170,0,0"     # the instruction screen's key list
wait_for() {
  for _ in $(seq 60); do
    alive
    window_picture "$1"
    [ "$(count "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.5
  done
  fail "waited in vain for $1"
}

mkdir -p "$work/run"
cp -r "$data/." "$work/run"
(cd "$work/run" && SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" exec "$game" --new --reload) \
  >"$work/out" 2>"$work/err" &
pid=$!
find_window
pass_startup_waits
wait_for game "$green" 500
sleep 2
window_picture still
[ "$(count still "$green")" -ge 500 ] || fail "the game started again with no change to its files"
printf 'x' >>"$work/run/tex05.bmp"
for _ in $(seq 40); do
  alive
  window_picture again
  [ "$(count again "$green")" = 0 ] && [ "$(count again "$red")" -ge 500 ] && break
  sleep 0.25
done
[ "$(count again "$green")" = 0 ] && [ "$(count again "$red")" -ge 500 ] ||
  fail "the game did not start again at its instruction screen"
# The bundled set's classes have findings (empty hit boxes): the checker ran.
grep -q "^vantorix: warning: .*\.cls" "$work/err" || fail "the checker's findings are not on stderr"
echo "reload: a texture written starts the game again; the checker's findings: $(grep -c '^vantorix: warning' "$work/err")"
pass_startup_waits
wait_for game2 "$green" 500
xdotool key q
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "q: status $status"
