#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from another folder with no options: the game and the replay tool find the
# installed data set; the loaded-files log goes into it while it can be
# written, and into the user's state folder ($XDG_STATE_HOME/vantorix, else
# ~/.local/state/vantorix) once it is read-only. Run as root, the read-only
# runs use the unprivileged user "nobody" (root may write anywhere).
set -u
build="${VX_BINARY_DIR:?}"
work=$(mktemp -d)
# The game's log lying in the source's data/ (./play writes one there) is not
# part of the set: made here when missing, removed again at the end.
stray="$VX_SOURCE_DIR/data/tqfiles.lst"
made_stray=""
[ -e "$stray" ] || { : 2>/dev/null >"$stray" && made_stray=1; }
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"; [ -n "$made_stray" ] && rm -f "$stray"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*"; for f in out err; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/out" 2>"$work/err" || fail "cmake --install"
[ -n "$made_stray" ] && rm -f "$stray" && made_stray=""
for f in bin/vantorix bin/vantorix-replay bin/vantorix-check share/vantorix/shpmdl.lst \
  share/applications/vantorix.desktop share/icons/hicolor/72x72/apps/vantorix.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(head -c 8 "$prefix/share/icons/hicolor/72x72/apps/vantorix.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the icon is not a PNG"
grep -qx "Exec=vantorix" "$prefix/share/applications/vantorix.desktop" || fail "the desktop entry does not start vantorix"
grep -qx "Icon=vantorix" "$prefix/share/applications/vantorix.desktop" || fail "the desktop entry names no icon"
# The installed set is the files its manifest names, nothing else, each as in data/.
(cd "$prefix/share/vantorix" && LC_ALL=C ls -A) >"$work/installed"
LC_ALL=C sort "$VX_SOURCE_DIR/data/manifest.txt" >"$work/listed"
diff "$work/listed" "$work/installed" >"$work/out" || fail "the installed files are not the manifest's (< listed, > installed)"
while IFS= read -r name; do
  cmp -s "$VX_SOURCE_DIR/data/$name" "$prefix/share/vantorix/$name" || fail "the installed $name differs"
done <"$work/listed"
data="$prefix/share/vantorix"
rm -f "$data/tqfiles.lst"

mkdir -p "$work/elsewhere" "$work/out.d"
chmod 777 "$work/out.d"
printf 'text abc\nframes 3\nkey q\n' >"$work/run.script"
chmod 644 "$work/run.script"

# replay [as-user] VAR=VALUE...: the installed replay tool from $work/elsewhere, no --data.
replay() {
  local as=()
  if [ "$1" = as-user ]; then
    shift
    [ "$(id -u)" = 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  (cd "$work/elsewhere" && env -u XDG_STATE_HOME "$@" "${as[@]}" "$prefix/bin/vantorix-replay" \
    --script "$work/run.script" --state "$work/out.d/state.json" >"$work/out" 2>"$work/err")
  status=$?
  [ "$status" = 0 ] || fail "the installed replay tool: status $status"
  grep -q '"frame": 3' "$work/out.d/state.json" || fail "the replay did not run 3 frames"
  rm -f "$work/out.d/state.json"
}
no_log_but() {
  for f in "$data/tqfiles.lst" "$work/elsewhere/tqfiles.lst" "$work/state/vantorix/tqfiles.lst" \
    "$work/home/.local/state/vantorix/tqfiles.lst"; do
    [ "$f" = "$1" ] && continue
    [ -e "$f" ] && fail "a log in $f"
  done
  [ -f "$1" ] || fail "no log in $1"
  sed -n 2p "$1" | grep -q "^report2.wav " || fail "$1 is not a loaded-files log"
}

# A writable data folder holds the log itself.
replay HOME="$work/home" XDG_STATE_HOME="$work/state"
no_log_but "$data/tqfiles.lst"
rm -f "$data/tqfiles.lst"

# Read-only: the log goes to $XDG_STATE_HOME/vantorix, made private to the user.
chmod -R a-w "$data"
mkdir -p "$work/state" "$work/home"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$work/state" "$work/home"
replay as-user HOME="$work/home" XDG_STATE_HOME="$work/state"
no_log_but "$work/state/vantorix/tqfiles.lst"
[ "$(stat -c %a "$work/state/vantorix")" = 700 ] || fail "the state folder is not private"
rm -rf "$work/state/vantorix"
# Without XDG_STATE_HOME (or with a relative one, which is ignored): ~/.local/state/vantorix.
replay as-user HOME="$work/home"
no_log_but "$work/home/.local/state/vantorix/tqfiles.lst"
rm -rf "$work/home/.local"
replay as-user HOME="$work/home" XDG_STATE_HOME=relative/state
no_log_but "$work/home/.local/state/vantorix/tqfiles.lst"
[ -e "$work/elsewhere/relative" ] && fail "a relative XDG_STATE_HOME was used"
rm -rf "$work/home/.local"

# The installed game, no options, from another folder and without a display:
# it finds the installed set and goes on to open its window (which fails here).
game() {
  (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
    timeout 60 "$prefix/bin/vantorix" >"$work/out" 2>"$work/err")
  status=$?
}
game
grep -q "^Initialization error [1-9]" "$work/err" || fail "the installed game did not find its data set"
# Without the installed set it stops before the window, naming where it looked.
chmod -R u+w "$data"
mv "$data" "$work/set-moved"
game
[ "$status" = 1 ] || fail "no data set: status $status"
grep -q "Initialization error" "$work/err" && fail "the window was opened without a data set"
for f in "$work/elsewhere" "$prefix/share/vantorix"; do
  grep -qx "  $f" "$work/err" || fail "the message does not name $f"
done
echo "install test passed"
