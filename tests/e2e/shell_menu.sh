#!/usr/bin/env bash
# The shell in the real game in a real X server (Xvfb), driven with xdotool:
# the main menu on its backdrop before anything of the game; New game runs the
# game's own start-up; F10 opens the menu and holds the game (the picture
# stands still) until Resume; Restart starts the game again from its
# instruction screen in the same window (the title bar asking for a key while
# the game waits for one); Main menu comes back to the menu, and
# Esc there quits (status 0). Then a game at 8x (PgUp three times) left alone
# until the battle is won: the result panel says so (its button in the
# selected colour, the battle still running under it), and Watch on closes it.
#
# Shell pixels are told apart by their colours, which no palette colour has.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"

if [ "${1:-}" != inside ]; then
  for tool in Xvfb xvfb-run xdotool import convert python3 cmp; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -x "$game" ] || { echo "vantorix is not built"; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" inside
fi

. "$(dirname "$0")/lib/session.sh"

# count NAME COLOUR: pixels of one colour (r,g,b) in the window picture NAME.
count() {
  python3 - "$work/$1.rgb" "$2" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
want = bytes(int(v) for v in sys.argv[2].split(","))
print(sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == want))
PY
}
shot() { window_picture "$1"; }

selected="199,93,27"   # the button the keys act on
star="211,217,233"     # the backdrop's stars
green="0,170,0"        # the game's "ORE:" text
red="170,0,0"          # the instruction screen's key list

# wait_for NAME COLOUR MIN: up to 30 s until the picture has MIN pixels of COLOUR.
wait_for() {
  for _ in $(seq 60); do
    alive
    shot "$1"
    [ "$(count "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.5
  done
  fail "waited in vain for $1"
}

# start ARGS...: the game started in a copy of the data set.
start() {
  rm -rf "$work/run"
  mkdir -p "$work/run"
  cp -r "$data/." "$work/run"
  (cd "$work/run" && SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" exec "$game" "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  find_window
}

start
wait_for menu "$selected" 2000
[ "$(count menu "$star")" -gt 100 ] || fail "the main menu has no backdrop"
[ "$(count menu "$green")" = 0 ] || fail "the game ran before New game was chosen"
echo "main menu: shown on its backdrop before the game"

xdotool key Return
wait_for instructions "$red" 500
echo "New game: the game's instruction screen"
case "$(xdotool getwindowname "$wid")" in *"press any key"*) ;; *) fail "the title does not ask for a key at the wait" ;; esac
pass_startup_waits
wait_for game "$green" 500
case "$(xdotool getwindowname "$wid")" in *"press any key"*) fail "the title asks for a key in the game" ;; esac
echo "title bar: press any key while the game waits for one, not after"

xdotool key F10
sleep 0.5
shot paused1
[ "$(count paused1 "$selected")" -gt 1000 ] || fail "F10 showed no menu"
sleep 1.5
shot paused2
cmp -s "$work/paused1.rgb" "$work/paused2.rgb" || fail "the game went on behind the menu"
xdotool key Return
sleep 1
shot resumed
[ "$(count resumed "$selected")" = 0 ] || fail "Resume left the menu up"
cmp -s "$work/paused2.rgb" "$work/resumed.rgb" && fail "the game did not go on after Resume"
echo "F10: the menu holds the game; Resume goes on"

xdotool key F10
sleep 0.3
xdotool key Down Return
wait_for restarted "$red" 500
[ "$(count restarted "$green")" = 0 ] || fail "Restart did not start the game again"
echo "Restart: the instruction screen again, in the same window"
pass_startup_waits
wait_for game2 "$green" 500
xdotool key F10
sleep 0.3
xdotool key Down Down Down Down Return
wait_for menu2 "$star" 100
xdotool key Escape
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "Esc on the main menu did not quit"
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "quit with status $status"
echo "Main menu, then Esc: quit with status 0"

# A battle won at 8x: 2.5 minutes of play in about 20 s.
start --new
pass_startup_waits
wait_for battle "$green" 500
xdotool key Next Prior Prior Prior
for _ in $(seq 90); do
  alive
  sleep 0.5
  shot won
  [ "$(count won "$selected")" -gt 1000 ] && break
done
[ "$(count won "$selected")" -gt 1000 ] || fail "no result panel after the battle"
sleep 0.5
shot won2
cmp -s "$work/won.rgb" "$work/won2.rgb" && fail "the game stood still under the result panel"
xdotool key Return
sleep 0.5
shot watching
[ "$(count watching "$selected")" = 0 ] || fail "Watch on left the panel up"
echo "result panel: after the battle at 8x, over the running game; Watch on closes it"
xdotool key q
wait "$pid"
status=$?
pid=""
[ "$status" = 0 ] || fail "q: status $status"

