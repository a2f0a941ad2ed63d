#!/usr/bin/env bash
# Idle CPU of the real game: starts build/release/vantorix on a copy of the
# bundled data in a private Xvfb server, passes the three start-up waits with
# xdotool, lets the main loop run for 30 s (DURATION) untouched, and reads the
# process's user + system time from /proc/PID/stat. Prints the share of one
# core; exits 1 when it is above 5% (LIMIT) or the game did not end in order.
# With VX_IDLE_PEER naming a program (scripts/bench gives the bare SDL program
# of bench/peers), that program is then measured the same way in the same
# server, and its share printed as "peer CPU: ...".
#   tests/perf/idle_cpu.sh [DURATION] [LIMIT]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/common.sh"
duration="${1:-30}"
limit="${2:-5}"
vx_install $VX_BUILD_PACKAGES xvfb xauth xdotool
# The release build ./play uses; VX_RELEASE_DIR names another one.
reldir="${VX_RELEASE_DIR:-$root/build/release}"
vx_build "$reldir" -DCMAKE_BUILD_TYPE=Release
game="$reldir/vantorix"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$root/data/." "$work/"

# A display number nobody uses.
d=91
while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$d"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && exec "$game" --new) >"$work/game.out" 2>&1 &
game_pid=$!
# Bounded: a window that never appears must not hang the measurement.
win=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
if [ -z "$win" ]; then echo "idle_cpu: the game opened no window" >&2; exit 1; fi
xdotool windowfocus --sync "$win" 2>/dev/null || true

# Instruction screen, title image, the end of the loading log.
for _ in 1 2 3; do
  sleep 1.5
  xdotool key --window "$win" space 2>/dev/null || xdotool key space
done
sleep 3  # opening frames
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "idle_cpu: the game ended during start-up:" >&2; cat "$work/game.out" >&2; exit 1
fi

hz=$(getconf CLK_TCK)
# The share of one core process $1 uses over the next $duration seconds.
share() {
  local t0 t1 s0 s1
  t0=$(awk '{print $14 + $15}' "/proc/$1/stat"); s0=$(date +%s.%N)
  sleep "$duration"
  t1=$(awk '{print $14 + $15}' "/proc/$1/stat"); s1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" 'BEGIN { printf "%.2f", (b - a) / hz / (s1 - s0) * 100 }'
}
pct=$(share "$game_pid")
echo "idle CPU: ${pct}% of one core over ${duration} s (limit ${limit}%)"

# Esc ends the game in order with status 0.
xdotool key --window "$win" Escape 2>/dev/null || xdotool key Escape
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then echo "idle_cpu: Esc did not end the game" >&2; exit 1; fi
wait "$game_pid"; status=$?; game_pid=""
[ "$status" -eq 0 ] || { echo "idle_cpu: the game ended with status $status" >&2; exit 1; }

if [ -n "${VX_IDLE_PEER:-}" ]; then
  "$VX_IDLE_PEER" >/dev/null 2>&1 &
  game_pid=$!
  if timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null 2>&1; then
    sleep 1
    echo "peer CPU: $(share "$game_pid")% of one core over ${duration} s ($(basename "$VX_IDLE_PEER"))"
  else
    echo "idle_cpu: the peer opened no window" >&2
  fi
fi
awk -v p="$pct" -v l="$limit" 'BEGIN { exit !(p <= l) }'
