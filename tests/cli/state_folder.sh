#!/usr/bin/env bash
# With a read-only data folder the loaded-files log goes into the user's state
# folder ($XDG_STATE_HOME/vantorix) only when that is a real folder of the user
# that nobody else can write: a link to elsewhere, a folder others can write, or
# another user's folder is named once on stderr and nothing is written there.
# The replay tool writes the log as the game does. Run as root, the runs use the
# unprivileged user "nobody" (root may write anywhere).
set -u
replay="${VX_BINARY_DIR:?}/tools/replay/vantorix-replay"
[ -x "$replay" ] || { echo "vantorix-replay is not built"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*"; echo "--- stderr"; cat "$work/err"; exit 1; }
as=()
user=$(id -u)
if [ "$user" = 0 ]; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  user=65534
  "${as[@]}" test -x "$replay" || { echo "skipped: the user nobody cannot reach $replay"; exit 77; }
fi
# The manifest's files only: the source's data/ may hold a log being written.
mkdir "$work/set"
while IFS= read -r name; do cp "${VX_SOURCE_DIR:?}/data/$name" "$work/set/"; done <"$VX_SOURCE_DIR/data/manifest.txt"
chmod -R a-w "$work/set"
printf 'key x\nkey x\nkey x\n' >"$work/keys.txt"
mine() { chown -R "$user" "$@"; }

# try NAME: a run with $work/NAME as XDG_STATE_HOME; stderr in $work/err.
try() {
  (cd "$work" && env -u HOME XDG_STATE_HOME="$work/$1" ASAN_OPTIONS=detect_leaks=0 "${as[@]}" "$replay" \
    --data "$work/set" --script "$work/keys.txt" --frames 1 >/dev/null 2>"$work/err")
  status=$?
  [ "$status" = 0 ] || fail "$1: status $status"
}

mkdir -p "$work/good/vantorix" && chmod 700 "$work/good/vantorix" && mine "$work/good"
try good
[ -f "$work/good/vantorix/tqfiles.lst" ] || fail "the user's own state folder was not used"
grep -q "not used" "$work/err" && fail "the user's own state folder was refused"

mkdir -p "$work/elsewhere" "$work/linked" && ln -s "$work/elsewhere" "$work/linked/vantorix" && mine "$work/elsewhere" "$work/linked"
mkdir -p "$work/shared/vantorix" && mine "$work/shared" && chmod 777 "$work/shared/vantorix"
mkdir -p "$work/theirs/vantorix"  # root's, used by nobody
while read -r name why; do
  [ "$name" = theirs ] && [ "$(id -u)" != 0 ] && continue  # only root can make another user's folder
  try "$name"
  [ "$(grep -c "^The state folder $work/$name/vantorix is not used: it $why$" "$work/err")" = 1 ] ||
    fail "$name: the refused state folder is not named once"
  find "$work/$name/" "$work/elsewhere" -name tqfiles.lst | grep -q . && fail "$name: a log was written there"
  grep -q "^Log not written" "$work/err" || fail "$name: the log's fate is not said"
done <<'LIST'
linked is a symbolic link, not a folder
shared can be written by other users
theirs belongs to another user
LIST
echo "state folder test passed"
