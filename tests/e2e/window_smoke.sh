#!/usr/bin/env bash
# The window host in a real X server (Xvfb): it shows a known layer 0 at 4:3 with
# nearest-neighbour scaling, letterboxes a wider window in black, passes typed keys
# to the game, sleeps while waiting, and ends in order when the window is closed.
set -u
smoke="${VX_BINARY_DIR:?}/tests/e2e/window_smoke"
. "$(dirname "$0")/lib/session.sh"

if [ -z "${VX_E2E_IN_X:-}" ]; then
  [ -x "$smoke" ] || { echo "window_smoke is not built"; exit 1; }
  # Without any display the game stops at once with its initialisation error
  # instead of running in an invisible window.
  game="$VX_BINARY_DIR/vantorix"
  if [ -x "$game" ]; then
    empty=$(mktemp -d)
    (cd "$empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$empty" \
      timeout 30 "$game" >"$empty/out" 2>"$empty/err")
    status=$?
    grep -q "^Initialization error [1-9]" "$empty/err" || { echo "FAIL: no initialisation error without a display"; cat "$empty/err"; exit 1; }
    [ "$status" = 1 ] || { echo "FAIL: exit status $status without a display"; exit 1; }
    rm -rf "$empty"
  fi
fi
x_screen=1280x720x24
in_x_server xdotool import -- "$smoke"
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err" 2>/dev/null; exit 1; }

# wait_line TEXT: until the program's output holds a line TEXT (at most 30 s).
wait_line() {
  for _ in $(seq 300); do
    grep -qx "$1" "$work/out" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "program ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no '$1' from the program"
}

# shot NAME: screenshot of the X screen, checked against the window's geometry.
shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -depth 8 "$work/$1.ppm" || fail "screenshot"
  "$smoke" check "$work/$1.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "$1: picture differs"
}

"$smoke" show >"$work/out" 2>"$work/err" &
pid=$!
wait_line ready
wid=$(xdotool search --sync --name '^Vantorix' | head -n 1)
[ -n "$wid" ] || fail "no window"

eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 960 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 960x720"
shot default

# While the program waits for a key it must sleep, not spin.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu)
sleep 2
after=$(cpu)
percent=$(( (after - before) * 100 / ($(getconf CLK_TCK) * 2) ))
echo "processor use while waiting for a key: ${percent}% of one core"
[ "$percent" -lt 25 ] || fail "the waiting program used ${percent}% of a core"

xdotool windowsize --sync "$wid" 1200 720
sleep 0.5
shot wide

xdotool windowfocus --sync "$wid"
xdotool type --delay 50 'a4'
xdotool key BackSpace Return
wait_line "key a"
wait_line "key 4"
wait_line "key backspace"
wait_line "key enter"
# Keypad digits type their digit once, with Num Lock off and on.
xdotool key KP_6 KP_4 Num_Lock KP_6 KP_4 Num_Lock Return
for _ in $(seq 50); do [ "$(grep -c '^key enter$' "$work/out")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep '^key' "$work/out" | tail -n 6 | tr '\n' ' ')" = "key enter key 6 key 4 key 6 key 4 key enter " ] ||
  fail "keypad digits: $(grep '^key' "$work/out" | tr '\n' ' ')"
# Keys without a character come as character 0 and their PC scan code; Tab is 9;
# Shift alone gives nothing; Ctrl with a letter gives the letter key's scan code.
xdotool key Up F1 Home Delete Next Tab shift ctrl+q Return
for _ in $(seq 50); do [ "$(grep -c '^key enter$' "$work/out")" -ge 3 ] && break; sleep 0.1; done
[ "$(grep '^key' "$work/out" | tail -n 8 | tr '\n' ' ')" = \
  "key ext 48 key ext 3b key ext 47 key ext 53 key ext 51 key tab key ext 10 key enter " ] ||
  fail "keys without a character: $(grep '^key' "$work/out" | tail -n 8 | tr '\n' ' ')"

# The mouse: released at first (the title says how to capture it); the click that
# captures it does not reach the game; motion then drives the game's pointer at
# 3 window pixels per game column and 3.6 per game row (960x720 shows 320x200);
# Ctrl+F10 releases it again and motion no longer moves the pointer.
xdotool windowsize --sync "$wid" 960 720
sleep 0.3
title() { xdotool getwindowname "$wid"; }
case "$(title)" in *click*) ;; *) fail "no capture hint in the title: $(title)";; esac
wait_line "mouse 160 100 0 0"
xdotool mousemove --window "$wid" 480 360
sleep 0.3
xdotool mousedown 1  # held a while, so that a leak to the game would be seen
sleep 0.3
xdotool mouseup 1
sleep 0.3
[ "$(title)" = Vantorix ] || fail "title while captured: $(title)"
xdotool mousemove_relative 30 0
wait_line "mouse 170 100 0 0"
xdotool mousemove_relative -- 0 -36
wait_line "mouse 170 90 0 0"
xdotool mousedown 1
wait_line "mouse 170 90 1 0"
xdotool mouseup 1
xdotool mousedown 3
wait_line "mouse 170 90 0 1"
xdotool mouseup 3
sleep 0.3
xdotool key ctrl+F10
sleep 0.3
case "$(title)" in *click*) ;; *) fail "Ctrl+F10 did not release the mouse: $(title)";; esac
xdotool mousemove_relative 60 60
sleep 0.3
tail -n 1 "$work/out" | grep -qx "mouse 170 90 0 0" || fail "the released mouse still moved the pointer"
grep -q "mouse 160 100 1 0" "$work/out" && fail "the capturing click reached the game"
# Focus moving to another window releases the mouse too.
xdotool mousemove --window "$wid" 480 360 click 1
sleep 0.3
[ "$(title)" = Vantorix ] || fail "no capture after a second click: $(title)"
"$smoke" show >"$work/other" 2>&1 &
other=$!
for _ in $(seq 100); do other_wid=$(xdotool search --name '^Vantorix' | grep -vx "$wid" | head -n 1); [ -n "$other_wid" ] && break; sleep 0.1; done
[ -n "$other_wid" ] || fail "no second window"
xdotool windowfocus --sync "$other_wid"
sleep 0.3
case "$(title)" in *click*) ;; *) kill "$other"; fail "focus loss did not release the mouse: $(title)";; esac
kill "$other"
wait "$other" 2>/dev/null

# Closing the window (the window manager's delete request) ends the program in order.
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is needed to send the close request"; kill "$pid"; exit 77; }
python3 - "$wid" <<'PY' || fail "could not send the close request"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
wid = int(sys.argv[1])
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = wid
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, wid, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end when its window was closed"; }
wait "$pid"
status=$?
grep -qx "key esc" "$work/out" || fail "closing the window did not read as Esc"
[ "$status" = 0 ] || fail "exit status $status after closing the window"
# A stop with a message: shown on the screen (readable even when the palette was
# faded to black), on stderr, and the window stays until a key is pressed.
"$smoke" stop >"$work/out" 2>"$work/err" &
pid=$!
wait_line stopping
wid=$(xdotool search --sync --name '^Vantorix' | head -n 1)
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the stop did not wait for a key"
eval "$(xdotool getwindowgeometry --shell "$wid")"
import -window root -depth 8 "$work/stop.ppm" || fail "screenshot"
"$smoke" white "$work/stop.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "the stop message is not on the screen"
xdotool windowfocus --sync "$wid"
xdotool key x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
status=$?
[ "$status" = 1 ] || fail "stop program ended with $status"
grep -qx "File not found" "$work/err" || fail "the stop message is not on stderr"
grep -qx stopped "$work/out" || fail "the stop did not return after the key"
echo "window smoke test passed"
