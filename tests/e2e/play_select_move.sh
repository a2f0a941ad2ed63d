#!/usr/bin/env bash
# Plays the real game in a real X server (Xvfb) with xdotool: passes the three
# start-up waits, selects the factory ship with a drag box (its marker squares
# appear), places the move box with the mouse and confirms it (the box markers
# appear away from the ship, then the selection drops), sees the ship fly to
# the box, and quits with q (exit status 0).
#
# The fleets fight from the first frame, so the factory moves on its own too.
# The game is played twice with the same input at the same pace, once without
# the confirming click: the ordered factory must come nearer its box than the
# one left to fight, and come to half its distance.
#
# The game's pointer is a virtual 320x200 pointer moved by relative mouse
# motion once the window has captured the mouse; the first click only captures.
# In the 960x720 window one game pixel is 3 window pixels wide and 3.6 high.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
[ -f "$data/shpmdl.lst" ] || { echo "no data set in $data"; exit 1; }
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool import convert python3 -- "$game"
dir="$work"

# shot NAME: the window's picture as NAME.png, and as NAME.rgb sampled down to
# the game's 320x200 pixels (8-bit RGB).
shot() { window_picture "$1" 320x200!; }

# measure NAME COLOUR: "count meanX meanY minX minY maxX maxY" of the pixels of one colour
# (r,g,b as shown), in game pixels; the cursor's square at the centre is left out.
measure() {
  python3 - "$dir/$1.rgb" "$2" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
want = tuple(int(v) for v in sys.argv[2].split(","))
def match(r, g, b): return (r, g, b) == want
n = sx = sy = 0
x0 = y0 = 10**6
x1 = y1 = -1
for i in range(0, len(raw), 3):
    if not match(raw[i], raw[i + 1], raw[i + 2]):
        continue
    gx, gy = (i // 3) % 320, (i // 3) // 320
    if 154 <= gx <= 166 and 94 <= gy <= 106:
        continue
    n += 1
    sx += gx
    sy += gy
    x0, y0, x1, y1 = min(x0, gx), min(y0, gy), max(x1, gx), max(y1, gy)
if not n:
    x0 = y0 = -1
print(n, sx // n if n else -1, sy // n if n else -1, x0, y0, x1, y1)
PY
}
count() { measure "$1" "$2" | cut -d' ' -f1; }

dist() { python3 -c "import math,sys; a=list(map(int,sys.argv[1:])); print(int(math.hypot(a[0]-a[2], a[1]-a[3])))" "$@"; }
red="170,0,0"       # colour 4: marker square at the move-box point, level with the ship
yellow="255,255,85" # colour 14: marker square at the move-box point
green="0,170,0"     # colour 2: the "ORE:" text
rust="170,85,0"     # colour 6: the hazard stripes of the factory's hull, on no other ship

play() {
  mode=$1
  dir="$work/$mode"
  mkdir -p "$dir"
  copy_data
  start_game --new
  pass_startup_waits

  # The main loop has begun when "ORE:" shows in green at the top left.
  wait_for start "$green" 101 "the game never reached the main loop (no ORE: text)"

  # Capture the mouse: this click does not reach the game.
  xdotool mousemove --window "$wid" 480 360
  sleep 0.3
  hold 1
  for _ in $(seq 20); do
    [ "$(xdotool getwindowname "$wid")" = Vantorix ] && break
    sleep 0.2
  done
  [ "$(xdotool getwindowname "$wid")" = Vantorix ] || fail "the window did not capture the mouse"
  # A right press arms the zoom, which puts the pointer at the centre (160, 100).
  hold 3

  # The player's factory ship, the only one with rust hazard stripes. The fleets
  # are fighting, so it does not stay put: everything below goes quickly.
  shot before
  before_red=$(count before "$red")
  before_yellow=$(count before "$yellow")
  read -r g f_x f_y gx0 gy0 gx1 gy1 <<<"$(measure before "$rust")"
  [ "$g" -gt 50 ] || fail "the factory ship is not in view"
  echo "$mode: factory at $f_x,$f_y (box $gx0,$gy0-$gx1,$gy1)"

  # Drag a box around it, rightward and downward, clear of the screen edges.
  bx1=$(clamp $(( gx0 - 30 )) 12 290)
  by1=$(clamp $(( gy0 - 30 )) 12 175)
  bx2=$(clamp $(( gx1 + 30 )) $(( bx1 + 10 )) 300)
  by2=$(clamp $(( gy1 + 30 )) $(( by1 + 10 )) 185)
  move $(( bx1 - 160 )) $(( by1 - 100 ))
  xdotool mousedown 1
  sleep 0.4
  move $(( bx2 - bx1 )) $(( by2 - by1 ))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.6
  alive
  shot selected
  read -r sel_red _ _ _ _ _ _ <<<"$(measure selected "$red")"
  read -r _ f_x f_y _ _ _ _ <<<"$(measure selected "$rust")"
  echo "drag box ($bx1,$by1)-($bx2,$by2): red marker pixels $before_red before, $sel_red after"
  [ "$sel_red" -gt $(( before_red + 100 )) ] || fail "no marker squares after the drag box"

  # The release put the pointer at the centre; press the move button at (300, 110).
  move 140 10
  hold 1
  alive
  # Place the box toward the middle of the screen on both axes (away from the
  # camera, up the screen, for a factory in the lower half): 300 units across
  # and 150 along the ground in two moves (the fighting factory drifts up the
  # screen by itself, so the box stays clear of the top edge), then 10 pixels up
  # with the right button held (100 units up, which parts the yellow square from
  # the red one at the ship's height). Leftward unless the factory is far left:
  # the build panel covers the top right once the factory is selected.
  sx=-20; [ "$f_x" -lt 120 ] && sx=20
  sy=10; [ "$f_y" -gt 100 ] && sy=-10
  move "$sx" "$sy"
  move $(( sx / 2 )) $(( sy / 2 ))
  xdotool mousedown 3
  sleep 0.15
  move 0 -10
  xdotool mouseup 3
  sleep 0.2
  shot placing
  read -r box_yellow p_x p_y _ _ _ _ <<<"$(measure placing "$yellow")"
  echo "move box: yellow marker pixels $before_yellow before, $box_yellow while placing, at $p_x,$p_y"
  [ "$box_yellow" -gt $(( before_yellow + 20 )) ] || fail "no move-box markers while placing"

  # Confirm with a click: the order is given and the selection drops. The
  # control game waits as long instead and goes on placing the box.
  if [ "$mode" = order ]; then
    hold 1
  else
    sleep 0.8
  fi
  alive
  shot ordered
  read -r n0 o_x o_y _ _ _ _ <<<"$(measure ordered "$rust")"
  [ "$n0" -gt 30 ] || fail "the factory ship went out of view"
  if [ "$mode" = order ]; then
    ord_yellow=$(count ordered "$yellow")
    [ "$ord_yellow" -lt $(( box_yellow / 4 + 5 )) ] || fail "the move-box markers stayed after the confirmation"
  fi
  d0=$(dist "$o_x" "$o_y" "$p_x" "$p_y")
  echo "$mode: factory at $o_x,$o_y, $d0 pixels from the box"
  echo "$d0" >"$dir/track"

  # Its distance to the box once a second (-1 while out of view).
  for t in $(seq 8); do
    sleep 1
    alive
    shot "flight$t"
    read -r n c_x c_y _ _ _ _ <<<"$(measure "flight$t" "$rust")"
    d=-1
    [ "$n" -gt 20 ] && d=$(dist "$c_x" "$c_y" "$p_x" "$p_y")
    echo "  after ${t} s: factory at $c_x,$c_y, $d pixels from the box"
    echo "$d" >>"$dir/track"
  done

  # Quit with q: the game ends in order with status 0.
  xdotool key q
  game_ended "q did not end the game"
  [ "$status" = 0 ] || fail "exit status $status after q"
}

play control
play order
python3 - "$work/control/track" "$work/order/track" <<'PY' || fail "the ordered factory did not fly to its box"
import sys
control = [int(v) for v in open(sys.argv[1]).read().split()]
order = [int(v) for v in open(sys.argv[2]).read().split()]
d0 = order[0]
near = [d for d in order[1:] if d >= 0]
assert d0 > 30, f"the box was placed too close to the factory ({d0} pixels)"
assert near and min(near) * 2 < d0, f"never came to half its distance {d0}: {order}"
# In at least two of the seconds the ordered factory is clearly nearer the box
# than the one left to fight (or that one is out of view).
nearer = sum(1 for o, c in zip(order[1:], control[1:]) if o >= 0 and (c < 0 or c - o >= 10))
assert nearer >= 2, f"not nearer than without the order: ordered {order}, alone {control}"
print("ordered", order, "alone", control)
PY
echo "play test passed"
