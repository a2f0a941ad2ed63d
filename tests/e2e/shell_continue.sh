#!/usr/bin/env bash
# Continue in the real game in a real X server (Xvfb): a game played with
# keys is killed with SIGKILL mid-fight; `vantorix --continue --state FILE`
# replays its recording from the state folder behind a progress bar, hands
# over, and the player quits from the menu (F10) some frames later. That state is the
# state vantorix-replay gives for the killed game's recording run to the same
# frame: the continued game is the game that was never stopped.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="${VX_BINARY_DIR:?}/tools/replay/vantorix-replay"
data="${VX_SOURCE_DIR:?}/data"

if [ "${1:-}" != inside ]; then
  for tool in Xvfb xvfb-run xdotool import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -x "$game" ] && [ -x "$replay" ] || { echo "vantorix or vantorix-replay is not built"; exit 1; }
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
green="0,170,0"

mkdir -p "$work/run"
cp -r "$data/." "$work/run"
export XDG_STATE_HOME="$work/state"
(cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" --new) >"$work/out" 2>"$work/err" &
pid=$!
find_window
pass_startup_waits
for _ in $(seq 60); do
  alive
  sleep 0.5
  window_picture start
  [ "$(count start "$green")" -gt 500 ] && break
done
[ "$(count start "$green")" -gt 500 ] || fail "the game never reached the main loop"
for k in d d a z d; do xdotool key "$k"; sleep 0.4; done
sleep 1
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
recording=$(ls "$XDG_STATE_HOME"/vantorix/games/*.script 2>/dev/null | tail -n 1)
[ -n "$recording" ] || fail "no recording in the state folder"
grep -q "^key d" "$recording" || fail "the recording lacks the keys played"
echo "killed: $(grep -c '^key' "$recording") keys in $(basename "$recording")"

(cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" --continue --state "$work/continued.json") >"$work/out" 2>"$work/err" &
pid=$!
find_window
for _ in $(seq 60); do
  alive
  sleep 0.5
  window_picture going
  [ "$(count going "$green")" -gt 500 ] && break
done
[ "$(count going "$green")" -gt 500 ] || fail "the continued game never came to the player"
sleep 1
xdotool key F10
sleep 0.5
xdotool key Up Return
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "the continued game quit with status $status"
frames=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frame"])' "$work/continued.json")
"$replay" --data "$work/run" --script "$recording" --frames "$frames" --state "$work/replayed.json" ||
  fail "the replay of the killed game failed"
python3 - "$work/continued.json" "$work/replayed.json" <<'PY' || fail "the continued game is not the game never stopped"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
# F10's keystroke, which the game ignores, is the continued game's last input.
a.pop("lastKey", None); b.pop("lastKey", None)
sys.exit(0 if a == b else 1)
PY
echo "continued: the state at frame $frames is the replayed one"
