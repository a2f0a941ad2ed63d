# Shared by the real-window tests once they run inside the X server: a scratch
# folder, cleanup of the game process, failure reports, finding the window,
# passing the start-up waits and window pictures.
# Sourced, not run. The test sets pid (the game), and wid (its window) unless
# find_window does; files go into dir when the test sets it (a folder per run),
# else into work.

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null; fi
  if [ -n "${VX_E2E_KEEP:-}" ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  tail -n 20 "${dir:-$work}/err" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended early"; }

# window_picture NAME [SIZE]: the window's picture as NAME.png, and as NAME.rgb
# (8-bit RGB), sampled to SIZE (such as 320x200!) when given.
window_picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW out=${dir:-$work}
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" || fail "screenshot $1"
  convert "$out/$1.png" ${2:+-sample "$2"} -depth 8 "rgb:$out/$1.rgb" || fail "convert $1"
}

# find_window: waits up to 20 s for the game's window, sets wid and focuses it.
find_window() {
  wid=""
  for _ in $(seq 100); do
    alive
    wid=$(xdotool search --name '^Vantorix' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no game window"
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# pass_startup_waits: a space for each of the three start-up waits (instructions,
# title, loading log). Keys typed too early are kept, but each is given only once
# its screen is up.
pass_startup_waits() {
  for _ in instructions title loading; do
    sleep 1.5
    alive
    xdotool key --clearmodifiers space
  done
}
