#!/usr/bin/env bash
# The settings panel in the real game in a real X server (Xvfb), driven with
# xdotool. From the main menu: the window scale set to 2 makes the window
# 640x480 at once. In play, through F10: the picture filter changes the
# picture (sharp pixels show only palette colours, smooth ones many blends,
# scanlines the game's colours at half brightness), integer scaling gives
# black bars above and below, and the help bound to F4.
# Then the game is started again: the window, the filter and the key are as
# they were set, and the file is as the panel left it.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game"

settings="$work/config/vantorix/settings.toml"
green="0,170,0"       # the game's "ORE:" text
dimmed="0,85,0"       # that green at half brightness
text="254,250,230"    # the help's text
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

# colours NAME ROWS: how many pixels of each colour, and how many colours, in
# the top ROWS rows of picture NAME (the game's text rows: no panel covers them).
top() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  python3 - "$work/$1.rgb" "$WIDTH" "$2" "$3" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
w, rows, want = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
part = raw[:3 * w * rows]
pixels = [part[i:i + 3] for i in range(0, len(part) - 2, 3)]
if want == "colours":
    print(len(set(pixels)))
else:
    print(pixels.count(bytes(int(v) for v in want.split(","))))
PY
}
count() { colour_count "$@"; }
size() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "${WIDTH}x${HEIGHT}"
}
start() {
  copy_data
  start_game "$@"
}

start
wait_for menu "$selected" 2000
[ "$(size)" = 960x720 ] || fail "the window starts at $(size), not 960x720"
# New game, then Settings (Continue and Watch cannot be chosen).
xdotool key Down Return
sleep 0.5
xdotool key Down Left
for _ in $(seq 20); do [ "$(size)" = 640x480 ] && break; sleep 0.2; done
[ "$(size)" = 640x480 ] || fail "scale 2 left the window at $(size)"
grep -qx 'scale = 2' "$settings" || fail "scale 2 not saved: $(cat "$settings")"
echo "window scale 2: the window is 640x480 at once, and it is saved"

xdotool key Escape Return  # back to the main menu; New game
pass_startup_waits
wait_for game "$green" 300
# The in-game menu's Settings (after Save recording as...); the picture stands still meanwhile.
open_menu
xdotool key Down Down Down Return
sleep 0.5
shot sharp
xdotool key Down Down Down Down Return
sleep 0.5
shot smooth
xdotool key Return
sleep 0.5
shot scanlines
s_colours=$(top sharp 30 colours) m_colours=$(top smooth 30 colours)
[ "$(top sharp 30 "$green")" -gt 50 ] || fail "no ORE: text in the sharp picture"
[ "$(top sharp 30 "$dimmed")" = 0 ] || fail "half-bright green in the sharp picture"
[ "$m_colours" -gt $((2 * s_colours)) ] || fail "smooth shows $m_colours colours, sharp $s_colours"
[ "$(top scanlines 30 "$dimmed")" -gt 20 ] || fail "no dimmed rows in the scanlines picture"
grep -qx 'filter = "scanlines"' "$settings" || fail "the filter not saved: $(cat "$settings")"
echo "picture filter: sharp $s_colours colours, smooth $m_colours, scanlines dims rows; saved"

# Integer scaling: 2 x 2 window pixels a game pixel, 640x400 between black bars.
xdotool key Up Return
sleep 0.5
shot integer
[ "$(top integer 40 colours)" = 1 ] && [ "$(top integer 40 0,0,0)" = $((640 * 40)) ] ||
  fail "integer scaling left no black bar above the picture"
[ "$(top integer 42 "$dimmed")" -gt 0 ] || fail "no picture below the bar"
xdotool key Return
sleep 0.3
grep -qx 'integer-scaling = false' "$settings" || fail "integer scaling not saved: $(cat "$settings")"
echo "integer scaling: a 640x400 picture between bars, and back"

# Controls: the help on F4.
xdotool key Up Up Up Right Right Down Down Return F4
sleep 0.3
grep -qx 'key-help = "F4"' "$settings" || fail "the help key not saved: $(cat "$settings")"
grep -qx 'key-tags = "F1"' "$settings" && fail "F4 was free: the tags keep F2"
saved=$(cat "$settings")
xdotool key Escape Up Return  # back to the menu; Quit
game_ended "Quit did not end the game"

# Once more: the same settings from the file.
start --new
for _ in $(seq 20); do [ "$(size)" = 640x480 ] && break; sleep 0.2; done
[ "$(size)" = 640x480 ] || fail "the restarted window is $(size)"
pass_startup_waits
wait_for again "$green" 100
open_menu
shot again
[ "$(top again 30 "$dimmed")" -gt 20 ] || fail "the restarted game shows no scanlines"
xdotool key Escape
sleep 0.3
shot nohelp
xdotool key F4
sleep 0.5
shot help
[ "$(count help "$text")" -gt $(( $(count nohelp "$text") + 500 )) ] || fail "F4 did not show the help"
[ "$(cat "$settings")" = "$saved" ] || fail "the file changed without a change in the panel"
xdotool key F4  # the help away: the game goes on, and Esc ends it
xdotool key Escape
game_ended "the game did not quit"
echo "restarted: 640x480, scanlines, help on F4, the file unchanged"
