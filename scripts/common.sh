# Shared set-up for ./play and ./test: install missing Debian packages, configure, build.
# Sourced, not run.

vx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VX_BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev nlohmann-json3-dev libcli11-dev"

# vx_install PKG...: installs the packages that are not installed yet.
vx_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are needed: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
      exit 1
    fi
  fi
  if ! { $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
         { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update &&
           $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }; }; then
    echo "Could not install: ${missing[*]}" >&2
    exit 1
  fi
}

# vx_build DIR CMAKE-ARGS...: configures once, then builds incrementally.
vx_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$vx_root" -B "$dir" "$@" || exit 1
  fi
  cmake --build "$dir" -j"$(nproc)" || exit 1
}
