#!/usr/bin/env bash
# How ./test and ./play get their Debian packages, on stand-ins for dpkg-query,
# apt-cache, apt-get, id and sudo (nothing is installed): a user without sudo is
# shown one command, once, that installs every package the script needs; root
# reads empty or outdated package lists before installing, and only then.
set -u
src="${VX_SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; for f in out err calls; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done; exit 1; }

# Only these commands are on the PATH: the stand-ins and the tools the scripts use.
bin="$work/bin"
mkdir -p "$bin"
for tool in bash env grep dirname cat touch; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/id" <<'EOF'
#!/bin/bash
echo "$STUB_UID"
EOF
# Nothing is installed.
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
exit 1
EOF
# The lists know every package once "apt-get update" has run, or from the start with STUB_LISTS=1.
cat >"$bin/apt-cache" <<'EOF'
#!/bin/bash
shift
[ -n "$STUB_LISTS" ] || [ -e "$STUB_STATE/updated" ] || exit 0
for p; do printf '%s:\n  Installed: (none)\n  Candidate: 1.0\n' "$p"; done
EOF
# Records each call; install fails while the lists are unread, and the first
# time when STUB_STALE=1 (versions the mirror no longer has).
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$STUB_STATE/calls"
case "$1" in
  update) touch "$STUB_STATE/updated" ;;
  install)
    if [ -z "$STUB_LISTS" ] && [ ! -e "$STUB_STATE/updated" ]; then
      for p in "${@:4}"; do echo "E: Unable to locate package $p"; done
      exit 100
    fi
    if [ -n "$STUB_STALE" ] && [ ! -e "$STUB_STATE/updated" ]; then echo "E: 404 Not Found"; exit 100; fi ;;
esac
EOF
cat >"$work/sudo" <<'EOF'
#!/bin/bash
echo "sudo" >>"$STUB_STATE/calls"
exec "$@"
EOF
chmod +x "$bin"/* "$work/sudo"

# run UID [VAR=VALUE...] -- COMMAND...: with a fresh state, only $bin on the PATH.
run() {
  local uid="$1"; shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  rm -rf "$work/state" && mkdir "$work/state"
  env -i PATH="$bin" STUB_UID="$uid" STUB_STATE="$work/state" STUB_LISTS= STUB_STALE= "${vars[@]}" \
    "$@" >"$work/out" 2>"$work/err"
  status=$?
  touch "$work/state/calls"
  cp "$work/state/calls" "$work/calls"
}

# A user without sudo: one complete list, each name once, after "apt-get update &&".
for script in test play; do
  run 1000 -- bash "$src/$script"
  [ "$status" = 1 ] || fail "./$script without sudo: status $status, not 1"
  [ -s "$work/calls" ] && fail "./$script without sudo called apt-get"
  grep -q "Installing" "$work/out" "$work/err" && fail "./$script without sudo says it is installing"
  [ "$(grep -c "apt-get install" "$work/err")" = 1 ] || fail "./$script without sudo: not one install command"
  line=$(grep "apt-get install" "$work/err")
  case "$line" in "  apt-get update && apt-get install "*) ;; *) fail "./$script: the command does not update first" ;; esac
  names=$(echo "${line#*apt-get install }" | tr ' ' '\n')
  [ -z "$(echo "$names" | sort | uniq -d)" ] || fail "./$script lists a name twice: $(echo "$names" | sort | uniq -d)"
  for p in cmake g++ libsdl2-dev; do echo "$names" | grep -qx "$p" || fail "./$script does not list $p"; done
done
# ./test's list is the whole of it: npm (for the browser test) and chromium are in it.
run 1000 -- bash "$src/test"
for p in npm chromium emscripten libgtest-dev; do
  grep "apt-get install" "$work/err" | tr ' ' '\n' | grep -qx "$p" || fail "./test does not list $p"
done

# The install itself, as root and through sudo: vx_install from common.sh.
install() { run "$@" -- bash -c ". '$src/scripts/common.sh' && vx_install cmake make cmake g++"; }
while IFS='|' read -r uid vars want what; do
  # shellcheck disable=SC2086
  install $uid $vars
  [ "$status" = 0 ] || fail "$what: status $status"
  got=$(tr '\n' ';' <"$work/calls")
  [ "$got" = "$want" ] || fail "$what: calls $got, not $want"
  grep -q "Unable to locate" "$work/out" "$work/err" && fail "$what: apt-get could not locate a package"
done <<LIST
0|STUB_LISTS=|apt-get update;apt-get install -y --no-install-recommends cmake make g++;|root, empty package lists: read first
0|STUB_LISTS=1|apt-get install -y --no-install-recommends cmake make g++;|root, lists that know the packages: no update
0|STUB_LISTS=1 STUB_STALE=1|apt-get install -y --no-install-recommends cmake make g++;apt-get update;apt-get install -y --no-install-recommends cmake make g++;|root, outdated versions: read again and retried
LIST
ln -s "$work/sudo" "$bin/sudo"
install 1000 STUB_LISTS=1
[ "$status" = 0 ] && [ "$(tr '\n' ';' <"$work/calls")" = "sudo;apt-get install -y --no-install-recommends cmake make g++;" ] ||
  fail "a user with sudo: status $status"
echo "package install test passed"
