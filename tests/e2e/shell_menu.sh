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
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 cmp -- "$game"

count() { colour_count "$@"; }
star="211,217,233"     # the backdrop's stars
green="0,170,0"        # the game's "ORE:" text
red="170,0,0"          # the instruction screen's key list
export XDG_STATE_HOME="$work/state"

# start ARGS...: the game started in a fresh copy of the data set.
start() {
  copy_data
  start_game "$@"
}

start
wait_for menu "$selected" 2000
[ "$(count menu "$star")" -gt 100 ] || fail "the main menu has no backdrop"
[ "$(count menu "$green")" = 0 ] || fail "the game ran before New game was chosen"
echo "main menu: shown on its backdrop before the game"

xdotool key Return
wait_for instructions "$red" 500
echo "New game: the game's instruction screen"
poll 10 "the title does not ask for a key at the wait" key_wait
pass_startup_waits
wait_for game "$green" 500
case "$(xdotool getwindowname "$wid")" in *"press any key"*) fail "the title asks for a key in the game" ;; esac
echo "title bar: press any key while the game waits for one, not after"

open_menu
poll 20 "the game went on behind the menu" still paused 1.5
xdotool key Return
resumed() { shot resumed && [ "$(count resumed "$selected")" = 0 ] && ! cmp -s "$work/paused2.rgb" "$work/resumed.rgb"; }
poll 30 "Resume left the menu up, or the game did not go on" resumed
echo "F10: the menu holds the game; Resume goes on"

open_menu
xdotool key Down Return
wait_for restarted "$red" 500
[ "$(count restarted "$green")" = 0 ] || fail "Restart did not start the game again"
echo "Restart: the instruction screen again, in the same window"
pass_startup_waits
wait_for game2 "$green" 500
open_menu
xdotool key Down Down Down Down Return
wait_for menu2 "$star" 100
xdotool key Escape
game_ended "Esc on the main menu did not quit"
[ "$status" = 0 ] || fail "quit with status $status"
echo "Main menu, then Esc: quit with status 0"

# A battle won at 8x: 2.5 minutes of play in about 20 s.
start --new
pass_startup_waits
wait_for battle "$green" 500
xdotool key Next Prior Prior Prior
poll 120 "no result panel after the battle" shows won "$selected" 1001
sleep 0.5
shot won2
cmp -s "$work/won.rgb" "$work/won2.rgb" && fail "the game stood still under the result panel"
xdotool key Return
panel_gone() { shot watching && [ "$(count watching "$selected")" = 0 ]; }
poll 20 "Watch on left the panel up" panel_gone
echo "result panel: after the battle at 8x, over the running game; Watch on closes it"
xdotool key q
game_ended "q did not end the game"
[ "$status" = 0 ] || fail "q: status $status"

