#!/usr/bin/env bash
# The overlay in the real game in a real X server (Xvfb), driven with xdotool:
# the capture notice until the first capture; F1 shows the help panel and the
# picture stands still (no frame passes) until F1 closes it, while without it
# the picture moves; the screenshot key gives a "Saved" or a "Not saved" notice
# of the right length; and after the view is turned away from the battle, the
# off-screen arrows stand at an edge, and holding the pointer at that edge
# brings the ships (their tags) back into view; another window taking the focus
# pauses the game, with "PAUSED" on the screen, until the focus comes back.
# Quits with q (status 0).
#
# Overlay pixels are told apart by their colours, which no palette colour has.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 cmp -- "$game"

# look NAME COLOUR REGION: "count minX maxX meanX meanY" of the pixels of one
# colour (r,g,b) in a region of the 960x720 picture: all, bottom (the notice
# line), inner (away from the edges) or edges (within 48 pixels of one).
look() {
  python3 - "$work/$1.rgb" "$2" "$3" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
want = bytes(int(v) for v in sys.argv[2].split(","))
region = sys.argv[3]
W, H = 960, 720
n = sx = sy = 0
x0, x1 = 10**6, -1
at = raw.find(want)
while at >= 0:
    if at % 3 == 0:
        x, y = (at // 3) % W, (at // 3) // W
        edge = x < 48 or x >= W - 48 or y < 100 or y >= H - 48
        ok = (region == "all" or (region == "bottom" and y >= 670) or
              (region == "inner" and not edge) or (region == "edges" and edge))
        if ok:
            n += 1; sx += x; sy += y; x0 = min(x0, x); x1 = max(x1, x)
    at = raw.find(want, at + 1)
print(n, x0 if n else -1, x1, sx // n if n else -1, sy // n if n else -1)
PY
}
count() { look "$1" "$2" "$3" | cut -d' ' -f1; }

text="254,250,230"     # notices and help text
frame="118,134,175"    # the help panel's border
friend="58,139,255"    # the player's tags and arrows
paused="255,214,10"    # "PAUSED"
green="0,170,0"        # the game's "ORE:" text

copy_data
start_game --new
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 960 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 960x720"

pass_startup_waits
wait_for start "$green" 501 "the game never reached the main loop (no ORE: text)"

# The capture notice stands at the bottom until the first capture.
[ "$(count start "$text" bottom)" -gt 200 ] || fail "no capture notice before the first capture"
xdotool mousemove --window "$wid" 480 360
sleep 0.3
xdotool click 1
sleep 0.5
[ "$(xdotool getwindowname "$wid")" = Vantorix ] || fail "the window did not capture the mouse"
shot captured
[ "$(count captured "$text" bottom)" = 0 ] || fail "the capture notice stayed after the capture"
echo "capture notice: shown before the capture, gone after it"

# The pointer at the left edge turns the view in every frame, so every frame
# changes the picture: without pause it moves, behind the help panel it stands still.
xdotool mousemove_relative -- -2000 0
sleep 0.5
shot run1
sleep 1
shot run2
cmp -s "$work/run1.rgb" "$work/run2.rgb" && fail "the picture did not change in 1 s of turning"
xdotool key F1
sleep 0.5
shot help1
[ "$(count help1 "$frame" all)" -gt 1000 ] || fail "F1 showed no help panel"
[ "$(count help1 "$text" inner)" -gt 2000 ] || fail "the help panel has no text"
sleep 2
shot help2
cmp -s "$work/help1.rgb" "$work/help2.rgb" || fail "the game went on behind the help panel"
xdotool key F1
sleep 1
shot after
[ "$(count after "$frame" all)" = 0 ] || fail "F1 did not close the help panel"
cmp -s "$work/help2.rgb" "$work/after.rgb" && fail "the game did not go on after F1"
echo "help: panel shown and the picture still for 2 s; the game goes on after F1"
# Turned on for 4 more seconds (about 150 degrees in all), then the pointer
# back toward the middle.
sleep 4
xdotool mousemove_relative -- 480 0
sleep 0.5

# screenshot NAME: the game's "0" key, the name, Enter; prints the notice's width.
screenshot() {
  xdotool key 0
  sleep 0.4
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 0.5
  alive
  shot "notice"
  read -r n left right _ _ <<<"$(look notice "$text" bottom)"
  [ "$n" -gt 100 ] || fail "no notice after the screenshot $1"
  echo $(( right - left ))
}
w=$(screenshot shot1.bmp)
[ -f "$work/run/shot1.bmp" ] || fail "the screenshot was not saved"
# "Saved shot1.bmp": 15 characters of 12 pixels.
[ "$w" -ge 150 ] && [ "$w" -le 190 ] || fail "the notice of a saved screenshot is $w pixels wide"
w2=$(screenshot no/such/place.bmp)
# "Not saved: cannot write no/such/place.bmp": 41 characters.
[ "$w2" -ge 460 ] && [ "$w2" -le 500 ] || fail "the notice of a failed screenshot is $w2 pixels wide"
echo "screenshot notices: $w and $w2 pixels wide"

shot away
[ "$(count away "$friend" inner)" -lt 30 ] || fail "the fleet is still in view after turning away"
read -r n _ _ ax ay <<<"$(look away "$friend" edges)"
[ "$n" -gt 40 ] || fail "no arrow at the edge after turning away"
echo "turned away: arrows of the player's fleet at $ax,$ay"
# Follow the arrows, as a player would: the pointer to the edge where they
# stand, looked at again four times a second, until the fleet's tags show.
back=""
for t in $(seq 60); do
  [ "$t" -gt 1 ] && shot away
  if [ "$(count away "$friend" inner)" -gt 60 ]; then back=$t; break; fi
  read -r n _ _ ax ay <<<"$(look away "$friend" edges)"
  [ "$n" -gt 20 ] || fail "neither tags nor arrows of the player's fleet"
  gx=$(( ax * 320 / 960 )); gy=$(( ay * 200 / 720 ))
  [ "$ax" -ge 900 ] && gx=319
  [ "$ax" -lt 60 ] && gx=0
  [ "$ay" -lt 130 ] && gy=0
  [ "$ay" -ge 660 ] && gy=199
  # To the top left corner, then to (gx, gy): 3 window pixels a column, 3.6 a row.
  xdotool mousemove_relative -- -2000 -2000
  xdotool mousemove_relative -- $(( gx * 3 + 1 )) $(( gy * 36 / 10 + 1 ))
  sleep 0.25
  alive
done
[ -n "$back" ] || fail "following the arrows did not bring the fleet back into view"
echo "following the arrows brought the fleet back after $back looks"

# Another window takes the focus: the game stands still and says so; back in
# focus it goes on. The pointer at the right edge keeps the view turning.
xdotool mousemove_relative -- 2000 0
sleep 0.5
"${VX_BINARY_DIR}/tests/e2e/window_smoke" show >"$work/other" 2>&1 &
other=$!
other_wid=""
for _ in $(seq 100); do
  other_wid=$(xdotool search --name '^Vantorix' | grep -vx "$wid" | head -n 1)
  [ -n "$other_wid" ] && break
  sleep 0.1
done
[ -n "$other_wid" ] || { kill "$other"; fail "no second window"; }
# Out of the way (nearly off the screen), so that the game's window stays seen.
xdotool windowmove --sync "$other_wid" 1270 1015 2>/dev/null || xdotool windowmove "$other_wid" 1270 1015
xdotool windowfocus --sync "$other_wid"
sleep 2.5  # past the "Mouse released" notice
shot unfocused1
sleep 1.5
shot unfocused2
kill "$other"
wait "$other" 2>/dev/null
[ "$(count unfocused1 "$paused" all)" -gt 500 ] || fail "no PAUSED after the focus went to another window"
cmp -s "$work/unfocused1.rgb" "$work/unfocused2.rgb" || fail "the game went on without the focus"
xdotool windowfocus --sync "$wid"
sleep 0.7
shot refocused
[ "$(count refocused "$paused" all)" = 0 ] || fail "still PAUSED with the focus back"
cmp -s "$work/unfocused2.rgb" "$work/refocused.rgb" && fail "the game did not go on with the focus back"
echo "focus: paused while another window had it, going on when it came back"

xdotool key q
game_ended "q did not end the game"
[ "$status" = 0 ] || fail "exit status $status after q"
echo "overlay window test passed"
