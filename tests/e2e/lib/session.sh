# Shared by the real-window tests: the start in an X server of their own (and a
# window manager where a test needs one), a scratch folder, cleanup of the game
# process, failure reports, the game started on a copy of the data set, finding
# its window, passing the start-up waits, window pictures and waiting for what
# they show.
# Sourced first, not run; the test then calls in_x_server. The test sets pid
# (the game) unless start_game does, and wid (its window) unless find_window
# does; files go into dir when the test sets it (a folder per run), else into
# work. Waits poll for what they wait for, up to a deadline generous enough for
# a loaded machine, rather than sleeping a fixed time.

# The colour of the button the keys act on in the shell's menus and panels.
selected="199,93,27"

# in_x_server TOOL... [-- PROGRAM...]: outside the X server, skips the test
# (status 77) when Xvfb, xvfb-run or a TOOL is missing, fails when a PROGRAM is
# not built, and runs the test again inside an Xvfb of its own (its screen
# x_screen, 1280x1024x24 unless the test sets it). Inside, makes the scratch
# folder and sets the cleanup.
in_x_server() {
  if [ -z "${VX_E2E_IN_X:-}" ]; then
    local tool
    for tool in Xvfb xvfb-run "$@"; do
      [ "$tool" = -- ] && break
      command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
    while [ $# -gt 0 ] && [ "$1" != -- ]; do shift; done
    [ $# -gt 0 ] && shift
    for tool in "$@"; do
      [ -x "$tool" ] || { echo "$(basename "$tool") is not built"; exit 1; }
    done
    VX_E2E_IN_X=1 exec xvfb-run -a -s "-screen 0 ${x_screen:-1280x1024x24}" bash "$0"
  fi
  work=$(mktemp -d)
  pid=""
  wm=""
  trap cleanup EXIT
}

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null; fi
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  if [ -n "${VX_E2E_KEEP:-}" ]; then echo "kept in $work"; else rm -rf "$work"; fi
}
fail() {
  echo "FAIL: $*"
  tail -n 20 "${dir:-$work}/err" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the game ended early"; }

# poll SECONDS WHY COMMAND...: runs COMMAND four times a second until it
# succeeds; fails with WHY once SECONDS have passed, or when the game (pid) has
# ended.
poll() {
  local until=$((SECONDS + $1)) why=$2
  shift 2
  while :; do
    [ -n "$pid" ] && alive
    "$@" && return 0
    [ "$SECONDS" -ge "$until" ] && fail "$why"
    sleep 0.25
  done
}

# start_window_manager: Openbox (which carries out full-screen requests), until
# it manages the screen (it then announces the active-window property).
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  poll 30 "the window manager did not start" managing
}
managing() { ! xdotool getactivewindow 2>&1 | grep -q 'claims not to support'; }

# window_picture NAME [SIZE]: the window's picture as NAME.png, and as NAME.rgb
# (8-bit RGB), sampled to SIZE (such as 320x200!) when given.
window_picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW out=${dir:-$work}
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" || fail "screenshot $1"
  convert "$out/$1.png" ${2:+-sample "$2"} -depth 8 "rgb:$out/$1.rgb" || fail "convert $1"
}
# shot NAME: the picture the test looks at (a test sampling it down sets its own).
shot() { window_picture "$1"; }

# colour_count NAME COLOUR: the pixels of one colour (r,g,b) in picture NAME.
colour_count() {
  python3 - "${dir:-$work}/$1.rgb" "$2" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
want = bytes(int(v) for v in sys.argv[2].split(","))
print(sum(1 for i in range(0, len(raw) - 2, 3) if raw[i:i + 3] == want))
PY
}

# still NAME SECONDS: two pictures SECONDS apart, NAME1 and NAME2, are the same.
# (Polled: the frame in progress when the game is held may still be shown.)
still() {
  shot "${1}1" && sleep "$2" && shot "${1}2" && cmp -s "${dir:-$work}/${1}1.rgb" "${dir:-$work}/${1}2.rgb"
}

# wait_for NAME COLOUR MIN [WHY]: up to 60 s until the picture (shot NAME) has
# MIN pixels of COLOUR; fails with WHY (or a word on NAME).
wait_for() { poll 60 "${4:-waited in vain for $1}" shows "$1" "$2" "$3"; }
# shows NAME COLOUR MIN: the picture, taken now, has MIN pixels of COLOUR.
shows() { shot "$1" && [ "$(colour_count "$1" "$2")" -ge "$3" ]; }

# copy_data: a fresh copy of the data set ($data) in ${dir:-$work}/run, where
# start_game runs the game (it writes its loaded-files log there).
copy_data() {
  local run=${dir:-$work}/run
  rm -rf "$run"
  mkdir -p "$run"
  cp -r "$data/." "$run"
}

# start_game ARGS...: the game ($game) with ARGS in ${dir:-$work}/run, its
# output in out and err there, without sound unless SDL_AUDIODRIVER says;
# sets pid and finds its window.
start_game() {
  local out=${dir:-$work}
  (cd "$out/run" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec "$game" "$@") >"$out/out" 2>"$out/err" &
  pid=$!
  find_window
}

# game_ended [WHY]: waits up to 20 s for the game to end (else fails with WHY);
# its exit status in status, and pid cleared.
game_ended() {
  local n
  for n in $(seq 80); do gone && break; sleep 0.25; done
  gone || fail "${1:-the game did not end}"
  wait "$pid"
  status=$?
  pid=""
}
gone() { ! kill -0 "$pid" 2>/dev/null; }

# find_window: waits up to 30 s for the game's window, sets wid and focuses it.
find_window() {
  wid=""
  poll 30 "no game window" window_shown
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
}
window_shown() { wid=$(xdotool search --name '^Vantorix' 2>/dev/null | head -n 1); [ -n "$wid" ]; }

# pass_startup_waits: a space for each of the three start-up waits (instructions,
# title, loading log), each once the window's title says the game waits for a
# key, then until the title stops saying so (the key taken).
pass_startup_waits() {
  local screen
  for screen in instructions title loading; do
    poll 60 "the game did not wait for a key at its $screen" key_wait
    xdotool key --clearmodifiers space
    poll 20 "the key at the $screen was not taken" no_key_wait
  done
}
# key_wait: the window's title says that the game waits for a key.
key_wait() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Vantorix - press any key" ]; }
no_key_wait() { ! key_wait; }

# open_menu: F10, until the menu shows (picture menu).
open_menu() {
  xdotool key F10
  wait_for menu "$selected" 1000 "F10 showed no menu"
}

# The game's pointer once the window has captured the mouse, in a 960x720
# window (3 window pixels a game column, 3.6 a row).
# hold BUTTON: the button held long enough for several frames (18 a second).
hold() {
  xdotool mousedown "$1"
  sleep 0.4
  xdotool mouseup "$1"
  sleep 0.4
}
# move DX DY: the game pointer by whole game pixels (DY a multiple of 5).
move() {
  xdotool mousemove_relative -- $(( $1 * 3 )) $(( $2 * 36 / 10 ))
  sleep 0.15
}
clamp() { local v=$1; [ "$v" -lt "$2" ] && v=$2; [ "$v" -gt "$3" ] && v=$3; echo "$v"; }
