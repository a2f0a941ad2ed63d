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
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game" "$replay"

green="0,170,0"

copy_data
export XDG_STATE_HOME="$work/state"
start_game --new
pass_startup_waits
wait_for start "$green" 501 "the game never reached the main loop"
for k in d d a z d; do xdotool key "$k"; sleep 0.4; done
sleep 1
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
recording=$(ls "$XDG_STATE_HOME"/vantorix/games/*.script 2>/dev/null | tail -n 1)
[ -n "$recording" ] || fail "no recording in the state folder"
grep -q "^key d" "$recording" || fail "the recording lacks the keys played"
echo "killed: $(grep -c '^key' "$recording") keys in $(basename "$recording")"

start_game --continue --state "$work/continued.json"
wait_for going "$green" 501 "the continued game never came to the player"
sleep 1
open_menu
xdotool key Up Return
game_ended "Quit did not end the continued game"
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
