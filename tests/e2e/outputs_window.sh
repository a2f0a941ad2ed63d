#!/usr/bin/env bash
# The window game's outputs in a real X server (Xvfb, xdotool): SIGTERM, SIGHUP
# and SIGINT end it in order, as closing the window does (the recording ends
# with its last frame and closing line and replays to the very state written
# with --state); the earlier state file is left whole while the game runs and
# after it is killed; a recording that hits a file-size limit during the game
# is said once, the game goes on, the recording ends at a whole frame that
# replays, and the exit status is 2.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="$VX_BINARY_DIR/tools/replay/vantorix-replay"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool python3 -- "$game" "$replay"
# Job control: a game started in the background then takes SIGINT as from a terminal.
set -m
cp -r "$data/." "$work/set"

# start LIMIT ARGS...: the game in the background under ulimit -f LIMIT.
start() {
  local limit=$1
  shift
  (cd "$work/set" && ulimit -f "$limit" && SDL_AUDIODRIVER=dummy exec "$game" --no-focus-pause "$@") \
    >"$work/out" 2>"$work/err" &
  pid=$!
  find_window
}
# in_main_loop: an f is typed until the recording holds it, written by a main-loop frame.
in_main_loop() {
  for _ in $(seq 40); do
    alive
    grep -q "^key f$" "$1" && return
    xdotool key f
    sleep 0.5
  done
  fail "the game never reached the main loop"
}

for sig in TERM HUP INT; do
  echo earlier >"$work/$sig.json"
  start unlimited --record "$work/$sig.script" --state "$work/$sig.json"
  pass_startup_waits
  in_main_loop "$work/$sig.script"
  [ "$(cat "$work/$sig.json")" = earlier ] || fail "SIG$sig: the state file was touched before the end"
  kill -s "$sig" "$pid"
  game_ended
  [ "$status" = 0 ] || fail "SIG$sig: status $status, not an orderly end"
  tail -n 1 "$work/$sig.script" | grep -q "^# end after [0-9]* frames$" || fail "SIG$sig: the recording has no closing line"
  "$replay" --data "$work/set" --script "$work/$sig.script" --state "$work/$sig.replay.json" >/dev/null 2>"$work/err" ||
    fail "SIG$sig: the recording does not replay"
  python3 - "$work/$sig.json" "$work/$sig.replay.json" "$work/$sig.script" <<'PY' || fail "SIG$sig: $(cat "$work/err")"
import json, re, sys
game, replay = (json.load(open(p)) for p in sys.argv[1:3])
end = int(re.search(r"# end after (\d+) frames", open(sys.argv[3]).read()).group(1))
assert game["frame"] == end > 0, (game["frame"], end)
for key in sorted(set(game) | set(replay)):
    assert game.get(key) == replay.get(key), f"{key}: game {json.dumps(game.get(key))[:200]} replay {json.dumps(replay.get(key))[:200]}"
PY
  echo "SIG$sig: ended in order after $(grep -o '[0-9]*' <<<"$(tail -n 1 "$work/$sig.script")") frames"
done

# Killed outright, the game leaves the earlier state as it was.
echo earlier >"$work/killed.json"
start unlimited --state "$work/killed.json"
pass_startup_waits
alive
kill -s KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
[ "$(cat "$work/killed.json")" = earlier ] || fail "SIGKILL: the earlier state was lost"
ls -a "$work" | grep -q '^\.vantorix-' && fail "SIGKILL: a temporary file is left"

# A recording that reaches the file-size limit (1 KiB) while the game is played.
start 1 --record "$work/cut.script"
pass_startup_waits
in_main_loop "$work/cut.script"
for _ in $(seq 30); do
  grep -q "could not be written on" "$work/err" && break
  xdotool type --delay 40 "                         "
  alive
done
grep -c "could not be written on" "$work/err" | grep -qx 1 || fail "the failed recording is not said once on stderr"
grep -q "^vantorix: the recording $work/cut.script could not be written on (File too large)" "$work/err" ||
  fail "the failure is not named"
sleep 1
alive
xdotool key q
game_ended
[ "$status" = 2 ] || fail "status $status after a failed recording, not 2"
size=$(stat -c %s "$work/cut.script")
[ "$size" -le 1024 ] && [ "$size" -gt 100 ] || fail "the recording is $size bytes"
[ "$(tail -c 1 "$work/cut.script" | od -An -c | tr -d ' ')" = '\n' ] || fail "the recording ends within a line"
"$replay" --data "$work/set" --script "$work/cut.script" >/dev/null 2>"$work/err" ||
  fail "the recording cut at its last whole frame does not replay"
echo "outputs in the window test passed"
