#!/usr/bin/env bash
# A recording made in the real window, under Xvfb: a new game with --record,
# the three start-up waits passed with a space each, a few of the game's keys
# in play, then Quit from the F10 menu (the menu's keys are the shell's, not
# the game's: the recording ends without a key that quits the game).
#   window_recording.sh GAME DATA OUT
set -u
game=${1:?} data=${2:?} out=${3:?}
if [ "${4:-}" != inside ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$game" "$data" "$out" inside
fi
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp -R "$data" "$work/data"
(cd "$work/data" && XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
   exec "$game" --new --record "$out") >"$work/log" 2>&1 &
pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Vantorix' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "no game window"; cat "$work/log"; exit 1; }
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
for _ in instructions title loading; do
  sleep 1.5
  xdotool key --clearmodifiers space
done
sleep 1.5
for k in d 4 4 z; do
  xdotool key --clearmodifiers "$k"
  sleep 0.4
done
sleep 1
xdotool key --clearmodifiers F10
sleep 0.5
xdotool key --clearmodifiers Up
sleep 0.3
xdotool key --clearmodifiers Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || { echo "the game ended with status $status"; cat "$work/log"; exit 1; }
