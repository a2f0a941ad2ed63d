#!/usr/bin/env bash
# --reload in the real game in a real X server (Xvfb): a texture of the data
# set written while the game runs starts the game again from its instruction
# screen on the new files, and the data checker's findings go to stderr (a
# notice in the game says how many and the first); the
# game's own loaded-files log, which it writes at every start, starts nothing.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game"

count() { colour_count "$@"; }
green="0,170,0"   # the game's "ORE:" text
red="170,0,0"     # the instruction screen's key list

copy_data
XDG_STATE_HOME="$work/state" start_game --new --reload
pass_startup_waits
wait_for game "$green" 500
sleep 2
window_picture still
[ "$(count still "$green")" -ge 500 ] || fail "the game started again with no change to its files"
printf 'x' >>"$work/run/tex05.bmp"
again() { window_picture again && [ "$(count again "$green")" = 0 ] && [ "$(count again "$red")" -ge 500 ]; }
poll 30 "the game did not start again at its instruction screen" again
# The bundled set's classes have findings (empty hit boxes): the checker ran.
grep -q "^vantorix: warning: .*\.cls" "$work/err" || fail "the checker's findings are not on stderr"
echo "reload: a texture written starts the game again; the checker's findings: $(grep -c '^vantorix: warning' "$work/err")"
pass_startup_waits
wait_for game2 "$green" 500
xdotool key q
game_ended "q did not end the game"
[ "$status" = 0 ] || fail "q: status $status"
