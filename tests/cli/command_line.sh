#!/usr/bin/env bash
# The game's command line, without a display: help and version, bad options
# (status 2 and the usage), output files that cannot be written (refused before
# anything starts), and the data set search (a folder without a set stops with
# a message naming the folders looked in; a set found goes on to open the
# window, which fails here with the platform's initialisation error).
set -u
game="${VX_BINARY_DIR:?}/vantorix"
[ -x "$game" ] || { echo "vantorix is not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }
mkdir -p "$work/empty" "$work/elsewhere"

# run ARGS...: the game started in $work/elsewhere with no display at all.
run() {
  (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
    timeout 60 "$game" "$@" >"$work/out" 2>"$work/err")
  status=$?
}

run --help
[ "$status" = 0 ] || fail "--help: status $status"
for option in --data --fullscreen --scale --window --record --no-focus-pause --state --help --version; do
  grep -q -- "$option" "$work/out" || fail "--help does not name $option"
done
run --version
[ "$status" = 0 ] && grep -qE '^vantorix [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version: status $status"

while IFS= read -r args; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" = 2 ] || fail "$args: status $status, not 2"
  grep -q "^Usage: vantorix" "$work/err" || fail "$args: no usage on stderr"
  grep -q "Initialization error" "$work/err" && fail "$args: the game started"
done <<LIST
--bogus
--scale 0
--scale 17
--scale two
--window 640
--window 0x480
--window 640x-1
--window x480
--scale 2 --window 640x480
--data $work/no-such-folder
--record
stray-argument
LIST

# Output files that cannot be written are refused before the window opens.
for option in --record --state; do
  run "$option" "$work/no-such-folder/file.txt"
  [ "$status" = 2 ] || fail "$option into a missing folder: status $status"
  grep -q "no-such-folder/file.txt cannot be written" "$work/err" || fail "$option: no message naming the file"
  grep -q "Initialization error" "$work/err" && fail "$option: the game started"
done

# A folder without a data set: the message names it and the option.
run --data "$work/empty"
[ "$status" = 1 ] || fail "--data without a set: status $status"
grep -qx "  $work/empty" "$work/err" || fail "the folder looked in is not named"
grep -q -- "--data DIR" "$work/err" || fail "the option is not named"
grep -q "Initialization error" "$work/err" && fail "the window was opened without a data set"

# Without --data, from a folder without a set: the bundled set of the build
# tree is found, so the game goes on to open its window (which fails here).
run
grep -q "No data set" "$work/err" && fail "the bundled set was not found from another folder"
grep -q "^Initialization error [1-9]" "$work/err" || fail "no attempt to open the window"
[ "$status" = 1 ] || fail "status $status without a display"
# The same with a relative --data, named from where the game was started.
ln -s "$VX_SOURCE_DIR/data" "$work/elsewhere/set"
run --data set --record rec.txt
grep -q "^Initialization error [1-9]" "$work/err" || fail "--data set: no attempt to open the window"
grep -q "^# vantorix-replay --data .*/elsewhere/set --script .*/elsewhere/rec.txt$" "$work/elsewhere/rec.txt" ||
  fail "the recording does not say how to replay it: $(cat "$work/elsewhere/rec.txt")"
echo "command line test passed"
