#!/usr/bin/env bash
# The window options in a real X server (Xvfb) with a window manager (Openbox,
# which carries out full-screen requests): --window WxH and --scale N give the
# window that size, the default is 960x720, and --fullscreen covers the screen.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
data="${VX_SOURCE_DIR:?}/data"
. "$(dirname "$0")/lib/session.sh"
in_x_server xdotool openbox -- "$game"
start_window_manager
cp -r "$data/." "$work"

# size ARGS...: "WIDTHxHEIGHT" of the game's window started with ARGS.
size() {
  (cd "$work" && SDL_AUDIODRIVER=dummy exec "$game" --new "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  local wid="" WIDTH=0 HEIGHT=0 X Y SCREEN WINDOW
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended with options $*"
    wid=$(xdotool search --onlyvisible --name '^Vantorix' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no window with options $*"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  echo "${WIDTH}x${HEIGHT}"
}

while read -r want args; do
  # shellcheck disable=SC2086
  got=$(size $args)
  echo "${args:-(no options)}: $got"
  [ "$got" = "$want" ] || fail "options '${args}': window $got, not $want"
done <<'LIST'
960x720
640x400 --window 640x400
320x240 --scale 1
1280x960 --scale 4
1280x1024 --fullscreen
1280x1024 --fullscreen --window 400x300
LIST

# The settings file gives the window when no option does; an option wins for
# its run and leaves the file as it was. A bad file starts the game all the same
# with the defaults of its bad entries, each named on stderr.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/vantorix"
settings="$XDG_CONFIG_HOME/vantorix/settings.toml"
while IFS='|' read -r want file args; do
  printf '%b' "$file" >"$settings"
  # shellcheck disable=SC2086
  got=$(size $args)
  echo "settings '$file' ${args:-(no options)}: $got"
  [ "$got" = "$want" ] || fail "settings '$file', options '${args}': window $got, not $want"
  [ "$(cat "$settings")" = "$(printf '%b' "$file")" ] || fail "the settings file changed"
done <<'LIST'
640x480|scale = 2\n|
800x600|# mine\nwindow = "800x600"\n|
320x240|scale = 2\n|--scale 1
400x300|scale = 2\n|--window 400x300
1280x1024|fullscreen = true\n|
960x720|fullscreen = true\n|--no-fullscreen
960x720|scale = 40\nfullscreen = "yes"\n|
960x720|not = = toml\n|
LIST
printf 'scale = 40\nfullscreen = "yes"\n' >"$settings"
size >/dev/null
for name in scale fullscreen; do
  [ "$(grep -c "settings: $name " "$work/err")" = 1 ] || fail "the bad entry $name is not named once on stderr"
done
echo "window options test passed"
