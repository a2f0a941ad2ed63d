#!/usr/bin/env bash
# Watching a recording in the real game in a real X server (Xvfb): a game
# played with keys and quit from the menu leaves its recording; `vantorix
# --watch` plays it with the seek bar filling, at 8x to its end; a click at the
# bar's start seeks back there (the recording played again from its start);
# Enter pauses (the picture stands still) and goes on; Esc and Take over cut
# the recording: the bar goes, the player has the game, and the game taken over
# is recorded beside the one watched, which is unchanged. Its recording is the
# watched one cut (a prefix of its input, fewer of its keys) and replays to the
# state the game ended with.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="${VX_BINARY_DIR:?}/tools/replay/vantorix-replay"
data="${VX_SOURCE_DIR:?}/data"

if [ "${1:-}" != inside ]; then
  for tool in Xvfb xvfb-run xdotool import convert python3 cmp; do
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
shot() { window_picture "$1"; }
green="0,170,0"        # the game's "ORE:" text
bar="91,199,107"       # the seek bar's filled part
selected="199,93,27"   # the button the keys act on

wait_for() {
  for _ in $(seq 60); do
    alive
    shot "$1"
    [ "$(count "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.5
  done
  fail "waited in vain for $1"
}

mkdir -p "$work/run"
cp -r "$data/." "$work/run"
export XDG_STATE_HOME="$work/state"
games="$XDG_STATE_HOME/vantorix/games"
(cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" --new) >"$work/out" 2>"$work/err" &
pid=$!
find_window
pass_startup_waits
wait_for start "$green" 500
sleep 2
for k in d d a z d; do xdotool key "$k"; sleep 0.5; done
sleep 1
xdotool key F10
sleep 0.3
xdotool key Up Return
wait "$pid"
pid=""
watched=$(ls "$games"/*.script | tail -n 1)
cp "$watched" "$work/watched.copy"
keys() { grep -c '^key [dazDAZ]$' "$1"; }
echo "recorded: $(keys "$watched") keys in $(basename "$watched")"

(cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$game" --watch "$watched" --state "$work/taken.json") \
  >"$work/out" 2>"$work/err" &
pid=$!
find_window
wait_for watching "$bar" 50
[ "$(count watching "$green")" -gt 500 ] || fail "the watched game is not shown"
xdotool key Prior Prior Prior
sleep 4
shot ended
full=$(count ended "$bar")
[ "$full" -gt "$(count watching "$bar")" ] || fail "the seek bar did not fill at 8x"
xdotool key Next Next Next
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The bar runs along the picture's bottom: its left end, at the window's height.
xdotool mousemove --window "$wid" 20 $((HEIGHT - 8 * (WIDTH / 480))) click 1
sleep 0.5
shot sought
[ "$(count sought "$bar")" -lt $((full / 2)) ] || fail "a click at the bar's start did not seek back"
echo "watch: the bar fills at 8x to the end; a click on it seeks back"
xdotool key Return
sleep 0.4
shot paused1
sleep 1
shot paused2
cmp -s "$work/paused1.rgb" "$work/paused2.rgb" || fail "Enter did not pause the watched game"
xdotool key Return
sleep 1
shot going
cmp -s "$work/paused2.rgb" "$work/going.rgb" && fail "Enter did not go on with the watched game"
echo "watch: Enter pauses and goes on"

xdotool key Escape
sleep 0.3
shot menu
[ "$(count menu "$selected")" -gt 1000 ] || fail "Esc showed no menu"
xdotool key Down Return
sleep 1
shot taken
[ "$(count taken "$bar")" = 0 ] || fail "the seek bar stayed after Take over"
[ "$(count taken "$selected")" = 0 ] || fail "the menu stayed after Take over"
sleep 1
xdotool key F10
sleep 0.3
xdotool key Up Return
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "the game taken over quit with status $status"
cmp -s "$watched" "$work/watched.copy" || fail "the watched recording was changed"
taken=$(ls "$games"/*.script | tail -n 1)
[ "$taken" != "$watched" ] || fail "the game taken over was not recorded"
[ "$(keys "$taken")" -lt "$(keys "$watched")" ] || fail "the recording was not cut at Take over"
python3 - "$watched" "$taken" <<'PY' || fail "the game taken over does not begin as the watched one"
import sys
lines = [[l for l in open(p) if not l.startswith("#")] for p in sys.argv[1:3]]
w, t = lines
sys.exit(0 if t[:-1] == w[:len(t) - 1] else 1)
PY
frames=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frame"])' "$work/taken.json")
"$replay" --data "$work/run" --script "$taken" --frames "$frames" --state "$work/replayed.json" ||
  fail "the replay of the game taken over failed"
python3 - "$work/taken.json" "$work/replayed.json" <<'PY' || fail "the game taken over is not its recording"
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
a.pop("lastKey", None); b.pop("lastKey", None)
sys.exit(0 if a == b else 1)
PY
echo "Take over: at frame $frames the game is its recording, the watched one cut"
