#!/usr/bin/env bash
# Records a game played in a real window (Xvfb, xdotool) with --record and
# replays the recording headless with vantorix-replay: the state the replay
# ends in must be the state the game wrote at its exit (--state), field for
# field, and the screenshot taken during the game must come out the same.
#
# The game played: the start-up keys, a drag box around the factory ship, a
# move order (move button, box moved, raised with the right button, click), the
# factory selected again and a build ordered in its panel, a zoom, edge turning
# at the left edge, the follow, orbit and tilt keys, a screenshot typed at its
# prompt, and q.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="$VX_BINARY_DIR/tools/replay/vantorix-replay"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game" "$replay"

# shot NAME: the window's picture sampled down to the game's 320x200 (8-bit RGB).
shot() { window_picture "$1" 320x200!; }
# factory NAME: "count minX minY maxX maxY" of the pixels of the factory hull's
# hazard stripes (colour 6, on no other ship); the cursor's square at the
# centre is left out.
factory() {
  python3 - "$work/$1.rgb" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
pts = []
for i in range(0, len(raw), 3):
    x, y = (i // 3) % 320, (i // 3) // 320
    if raw[i:i + 3] == bytes((170, 85, 0)) and not (154 <= x <= 166 and 94 <= y <= 106):
        pts.append((x, y))
if pts:
    print(len(pts), min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
else:
    print(0, -1, -1, -1, -1)
PY
}
# select_factory: a drag box around the factory ship, from the centre, where
# the pointer is after every click of the game; the pointer is back there after.
select_factory() {
  shot "$1"
  read -r n gx0 gy0 gx1 gy1 <<<"$(factory "$1")"
  [ "$n" -gt 20 ] || fail "$1: the factory ship is not in view"
  bx1=$(clamp $(( gx0 - 25 )) 12 250)
  by1=$(clamp $(( gy0 - 25 )) 12 175)
  bx2=$(clamp $(( gx1 + 25 )) $(( bx1 + 10 )) 270)
  by2=$(clamp $(( gy1 + 25 )) $(( by1 + 10 )) 185)
  move $(( bx1 - 160 )) $(( by1 - 100 ))
  xdotool mousedown 1
  sleep 0.3
  move $(( bx2 - bx1 )) $(( by2 - by1 ))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
  alive
}

copy_data
mkdir -p "$work/replay"
cp -r "$data/." "$work/replay"
start_game --record "$work/game.script" --state "$work/game.json" --no-focus-pause
pass_startup_waits
wait_for start "0,170,0" 101 "the game never reached the main loop"

# Capture the mouse (this click is not the game's); a right press centres the pointer.
xdotool mousemove --window "$wid" 480 360
sleep 0.3
hold 1
[ "$(xdotool getwindowname "$wid")" = Vantorix ] || fail "the window did not capture the mouse"
hold 3

# A move order for the factory: select, the move button at (300, 110), the box
# moved down and raised with the right button held, a click to confirm.
select_factory before
move 140 10
hold 1
move -20 20
xdotool mousedown 3
sleep 0.15
move 0 -10
xdotool mouseup 3
sleep 0.2
hold 1
# The factory again, then a press in its build panel at (265, 40).
select_factory panel
move 105 -60
hold 1
# Zoom: the right button held while the mouse goes up and down.
move -105 60
xdotool mousedown 3
sleep 0.3
for dy in -10 -10 -10 15 -5; do move 0 "$dy"; done
xdotool mouseup 3
sleep 0.3
# Edge turning at the left edge, then back.
move -170 0
sleep 0.8
move 150 0
# Follow twice, orbit both ways, tilt up and down, the view tilt.
for k in f f 4 6 a z d; do
  xdotool key "$k"
  sleep 0.25
done
# A screenshot typed at the prompt.
xdotool key 0
sleep 0.5
xdotool type --delay 80 shot.bmp
xdotool key Return
sleep 0.5
alive
xdotool key q
game_ended "q did not end the game"
[ "$status" = 0 ] || fail "exit status $status after q"
[ -s "$work/game.json" ] || fail "no state written at the exit"

# The recording holds what was played, and ends cleanly.
for word in "key  " "key f" "key 0" "key Enter" "key q" "mouse " "press left" "release left" "press right" \
  "release right" "frames "; do
  grep -q "^$word" "$work/game.script" || fail "no '$word' line in the recording"
done
tail -n 1 "$work/game.script" | grep -q "^# end after [0-9]* frames$" || fail "the recording has no closing line"

"$replay" --data "$work/replay" --script "$work/game.script" --state "$work/replay.json" >"$work/out" 2>"$work/err" ||
  fail "vantorix-replay: status $?"
python3 - "$work/game.json" "$work/replay.json" <<'PY' || fail "the replay ended in another state"
import json, sys
game, replay = (json.load(open(p)) for p in sys.argv[1:3])
for key in sorted(set(game) | set(replay)):
    if game.get(key) != replay.get(key):
        sys.exit(f"{key}: game {json.dumps(game.get(key))[:300]} replay {json.dumps(replay.get(key))[:300]}")
# The game did what was played.
assert game["frame"] > 100, game["frame"]
assert game["zoomDistance"] != 800, "no zoom"
assert game["buildPanelShown"] == 1, "the build panel was never shown"
factory = game["ships"][0]
assert factory["building"] == 1 or game["shipCount"] > 14, "no build"
print("same state after", game["frame"], "frames; yaw", game["cameraYaw"], "zoom", game["zoomDistance"])
PY
[ -f "$work/run/shot.bmp" ] || fail "the game wrote no screenshot"
cmp -s "$work/run/shot.bmp" "$work/replay/shot.bmp" || fail "the replay's screenshot differs"
echo "record and replay test passed"
