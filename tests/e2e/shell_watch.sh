#!/usr/bin/env bash
# Watching a recording in the real game in a real X server (Xvfb): a game
# played with keys and quit from the menu leaves its recording; `vantorix
# --watch` plays it with the seek bar filling, at 8x to its end; a click at the
# bar's start seeks back there (the recording played again from its start);
# Enter pauses (the picture stands still) and goes on; Esc and Take over cut
# the recording: the bar goes, the player has the game, and the game taken over
# is recorded beside the one watched, which is unchanged. Its recording is the
# watched one cut (a prefix of its input, fewer of its keys) and replays to the
# state the game ended with. A signal to end (SIGTERM) ends a watched game in
# order, as closing its window does.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="${VX_BINARY_DIR:?}/tools/replay/vantorix-replay"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 cmp -- "$game" "$replay"

count() { colour_count "$@"; }
green="0,170,0"        # the game's "ORE:" text
bar="91,199,107"       # the seek bar's filled part

copy_data
export XDG_STATE_HOME="$work/state"
games="$XDG_STATE_HOME/vantorix/games"
start_game --new
pass_startup_waits
wait_for start "$green" 500
sleep 2
for k in d d a z d; do xdotool key "$k"; sleep 0.5; done
sleep 1
open_menu
xdotool key Up Return
game_ended "Quit did not end the game"
watched=$(ls "$games"/*.script | tail -n 1)
cp "$watched" "$work/watched.copy"
keys() { grep -c '^key [dazDAZ]$' "$1"; }
echo "recorded: $(keys "$watched") keys in $(basename "$watched")"

start_game --watch "$watched" --state "$work/taken.json"
# The watched game's own start-up comes first: the bar shows over the battle.
watched_battle() { shows watching "$bar" 50 && [ "$(count watching "$green")" -gt 500 ]; }
poll 30 "the watched game is not shown with its seek bar" watched_battle
xdotool key Prior Prior Prior
# At 8x the bar fills to the recording's end and stands there.
last=$(count watching "$bar")
filled() {
  local before=$last
  shot ended
  last=$(count ended "$bar")
  [ "$last" -gt "$(count watching "$bar")" ] && [ "$last" = "$before" ]
}
sleep 1
poll 60 "the seek bar did not fill at 8x" filled
full=$last
xdotool key Next Next Next
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The bar runs along the picture's bottom: its left end, at the window's height.
xdotool mousemove --window "$wid" 20 $((HEIGHT - 8 * (WIDTH / 480))) click 1
# The seek starts the watched game again: sought once that game shows its
# battle with the bar filled little (between games the bar is not drawn, and
# a key then does not reach the new game's watch).
sought() {
  shot sought && local b && b=$(count sought "$bar") && [ "$b" -gt 0 ] && [ "$b" -lt $((full / 2)) ] &&
    [ "$(count sought "$green")" -gt 500 ]
}
poll 30 "a click at the bar's start did not seek back" sought
echo "watch: the bar fills at 8x to the end; a click on it seeks back"
# Paused, the picture stands still for a second; going on, it moves again.
xdotool key Return
poll 30 "Enter did not pause the watched game" still paused 1
xdotool key Return
going() { shot going && ! cmp -s "$work/paused2.rgb" "$work/going.rgb"; }
poll 30 "Enter did not go on with the watched game" going
echo "watch: Enter pauses and goes on"

xdotool key Escape
wait_for menu "$selected" 1000 "Esc showed no menu"
xdotool key Down Return
taken_over() { shot taken && [ "$(count taken "$bar")" = 0 ] && [ "$(count taken "$selected")" = 0 ]; }
poll 30 "the seek bar or the menu stayed after Take over" taken_over
sleep 1
open_menu
xdotool key Up Return
game_ended "Quit did not end the game taken over"
[ "$status" = 0 ] || fail "the game taken over quit with status $status"
cmp -s "$watched" "$work/watched.copy" || fail "the watched recording was changed"
taken=$(ls "$games"/*.script | tail -n 1)
[ "$taken" != "$watched" ] || fail "the game taken over was not recorded"
[ "$(keys "$taken")" -lt "$(keys "$watched")" ] || fail "the recording was not cut at Take over"
# Each recording as its inputs, each with the frames played before it. The game
# taken over has the watched one's inputs up to the cut, and after them only the
# player's own: the menu key's keystroke, when the game reads it before the menu
# holds the game.
python3 - "$watched" "$taken" <<'PY' || fail "the game taken over does not begin as the watched one"
import sys
def inputs(path):
    at, out = 0, []
    for line in open(path):
        if line.startswith("#"):
            continue
        if line.startswith("frames "):
            at += int(line.split()[1])
        else:
            out.append((at, line))
    return out
w, t = inputs(sys.argv[1]), inputs(sys.argv[2])
same = 0
while same < min(len(w), len(t)) and w[same] == t[same]:
    same += 1
later = t[same:]
ok = same >= 3 and all(line == "key F10\n" and f >= t[same - 1][0] for f, line in later)
sys.exit(0 if ok else "watched %s, taken over %s" % (w, t))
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

start_game --watch "$watched"
poll 30 "the watched game is not shown with its seek bar, a second time" watched_battle
kill -TERM "$pid"
game_ended "SIGTERM did not end the watched game"
[ "$status" = 0 ] || fail "the watched game ended by SIGTERM with status $status"
echo "watch: SIGTERM ends the watched game in order"
