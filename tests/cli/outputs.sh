#!/usr/bin/env bash
# The programs' output files, without a display (the game stops at opening its
# window, then writes its state and ends its recording): outputs that would take
# the place of a data file, a folder, a FIFO or a device are refused before the
# window opens and leave the set as it was; a write that fails, also under a
# file-size limit, gives status 2 and a message, never a signal, a cut-off file
# or a temporary file left behind; a control character in the data folder's
# name cannot break the recording's header; and the missing display is named.
set -u
game="${VX_BINARY_DIR:?}/vantorix"
replay="$VX_BINARY_DIR/tools/replay/vantorix-replay"
check="$VX_BINARY_DIR/tools/check/vantorix-check"
[ -x "$game" ] && [ -x "$replay" ] && [ -x "$check" ] || { echo "the programs are not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- stderr"; cat "$work/err"; exit 1; }
set_="$work/set"
# The set is the files its manifest names: other tests run the game on the
# source's data/ at the same time, so its log and that log's temporary file
# come and go there. The set is compared with a copy made here, not with data/.
mkdir "$set_" "$work/orig"
while IFS= read -r name; do cp "${VX_SOURCE_DIR:?}/data/$name" "$set_/"; done <"$VX_SOURCE_DIR/data/manifest.txt"
cp -p "$set_"/* "$work/orig/"
mkfifo "$work/fifo"
export ASAN_OPTIONS=detect_leaks=0

# run [LIMIT] PROGRAM ARGS...: from $work, no display; stdout into $work/out,
# stderr into $work/err through a pipe (a file-size limit applies to files
# only, so the messages get through), status in $status. LIMIT is ulimit -f.
run() {
  local limit=unlimited
  case "$1" in [0-9]*) limit=$1; shift ;; esac
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
    timeout 60 bash -c 'ulimit -f "$0" && exec "$@"' "$limit" "$@" 2>&1 >"$work/out" | cat >"$work/err"
    exit "${PIPESTATUS[0]}")
  status=$?
}
temps_left() { find "$work" -name '.vantorix-*' | grep -q .; }
unchanged_set() { diff -r -x tqfiles.lst "$work/orig" "$set_" >/dev/null || fail "$1: the data set was changed"; }

# The display that could not be opened is named, before the game's own message.
run "$game" --data "$set_"
[ "$status" = 1 ] || fail "no display: status $status"
grep -q "^vantorix: no display could be opened (.*): run the game from a desktop session, or set DISPLAY$" "$work/err" ||
  fail "no line says why the window could not be opened"
[ "$(tail -n 1 "$work/err")" = "Initialization error 1" ] || fail "the game's own message is not the last line"

# Refused before the window opens; the set stays whole.
while read -r args; do
  # shellcheck disable=SC2086
  run "$game" --data "$set_" $args
  [ "$status" = 2 ] || fail "$args: status $status, not 2"
  grep -q "cannot be written: it " "$work/err" || fail "$args: no reason given"
  grep -q "Initialization error" "$work/err" && fail "$args: the game started"
  unchanged_set "$args"
done <<LIST
--record set/scenario.tqm
--record set/SHPMDL.LST
--state set/Scenario.tqm
--state set/tex01.bmp
--record set/viper.mdl --state state.json
--state set/tqfiles.lst
--record set
--state fifo
--record /dev/full
--state /dev/null
--record both --state both
LIST
[ -e "$work/state.json" ] && fail "a refused start wrote a state"

# The standard streams may be named; a failed write to one is a failure.
run "$game" --data "$set_" --state /dev/stdout
grep -q '"shipCount"' "$work/out" || fail "--state /dev/stdout: no state on the output"
(cd "$work" && env -u DISPLAY XDG_RUNTIME_DIR="$work" "$game" --data "$set_" --state /dev/stdout >/dev/full 2>"$work/err")
status=$?
[ "$status" = 2 ] || fail "--state /dev/stdout into a full device: status $status"
grep -q "^vantorix: the state file /dev/stdout could not be written: No space left on device$" "$work/err" ||
  fail "--state /dev/stdout into a full device: no message"

# A state that cannot be written at the end keeps the earlier file whole.
echo earlier >"$work/state.json"
run 0 "$game" --data "$set_" --state state.json
[ "$status" = 2 ] || fail "--state under a file-size limit: status $status"
grep -q "^vantorix: the state file $work/state.json could not be written: .*File too large$" "$work/err" ||
  fail "--state under a file-size limit: no message"
[ "$(cat "$work/state.json")" = earlier ] || fail "--state under a file-size limit: the earlier state was lost"
temps_left && fail "--state under a file-size limit: a temporary file was left"
run "$game" --data "$set_" --state state.json
grep -q '"shipCount"' "$work/state.json" || fail "--state: no state written"

printf 'key x\nkey x\nkey x\n' >"$work/keys.txt"
# Each program under a file-size limit: the write fails (status 2, or the log
# not written for the checker, which goes on), no signal, no temporary file.
while read -r name limit args; do
  prog=$game
  case $name in replay) prog=$replay ;; check) prog=$check ;; esac
  # shellcheck disable=SC2086
  run "$limit" "$prog" $args
  [ "$status" -ge 128 ] && fail "$name $args under ulimit -f $limit: ended by a signal ($status)"
  grep -q "File too large" "$work/err" || fail "$name $args under ulimit -f $limit: no \"File too large\""
  temps_left && fail "$name $args under ulimit -f $limit: a temporary file was left"
  [ "$name" = check ] || [ "$status" = 2 ] || fail "$name $args under ulimit -f $limit: status $status"
done <<LIST
game 0 --data $set_ --record rec.txt
game 0 --data $set_ --state state.json
replay 0 --data $set_ --frames 0 --state state.json
replay 0 --data $set_ --script keys.txt --frames 1 --text text.txt
check 0 $set_
LIST
unchanged_set "the file-size limits"

# A newline in the data folder's name stays in the recording's comment: the
# recording replays.
nl_set="$work/new
line"
cp -r "$set_" "$nl_set"
run "$game" --data "$nl_set" --record rec.txt
[ "$(grep -c '' "$work/rec.txt")" = 4 ] || fail "the recording's header is not three lines: $(cat "$work/rec.txt")"
grep -qv '^#' "$work/rec.txt" && fail "a line of the recording's header is no comment: $(cat "$work/rec.txt")"
grep -qF "# vantorix-replay --data $work/new\\x0Aline --script $work/rec.txt" "$work/rec.txt" ||
  fail "the folder's newline is not escaped: $(cat "$work/rec.txt")"
run "$replay" --data "$nl_set" --script rec.txt
[ "$status" = 0 ] || fail "the recording does not replay: status $status"
echo "outputs test passed"
