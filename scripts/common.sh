# Shared set-up for ./play and ./test: install missing Debian packages, configure, build.
# Sourced, not run.

vx_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VX_BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev nlohmann-json3-dev libcli11-dev libtomlplusplus-dev"

# vx_install PKG...: installs the packages that are not installed yet (each name
# once), in one apt-get call. Without root or sudo it prints the one command that
# installs them all, and stops.
vx_install() {
  local missing=() seen=" " p
  for p in "$@"; do
    case "$seen" in *" $p "*) continue ;; esac
    seen+="$p "
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are needed. Install them as root, then run this again:" >&2
      echo "  apt-get update && apt-get install ${missing[*]}" >&2
      exit 1
    fi
    apt=(sudo "${apt[@]}")
  fi
  echo "Installing: ${missing[*]}"
  # Package lists that do not know every name (none at all on a fresh machine)
  # are read first; lists that name versions the mirror no longer has are read
  # again when the install fails.
  if ! vx_lists_know "${missing[@]}"; then
    "${apt[@]}" update || { echo "Could not read the package lists (apt-get update)" >&2; exit 1; }
  fi
  if ! { "${apt[@]}" install -y --no-install-recommends "${missing[@]}" ||
         { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; }; }; then
    echo "Could not install: ${missing[*]}" >&2
    exit 1
  fi
}

# vx_lists_know PKG...: whether apt's package lists offer a version of each.
vx_lists_know() {
  local known
  known=$(apt-cache policy "$@" 2>/dev/null | grep -c '^ *Candidate: [^(]')
  [ "$known" -eq $# ]
}

# npm for the browser test's packages: Debian's, unless an npm is already on the
# PATH (one that came with another Node.js build conflicts with Debian's package).
# Prints the name to add to an install list, or nothing.
vx_npm_package() {
  command -v npm >/dev/null 2>&1 || echo npm
}

# vx_build DIR CMAKE-ARGS...: configures once, then builds incrementally.
vx_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$vx_root" -B "$dir" "$@" || exit 1
  fi
  cmake --build "$dir" -j"$(nproc)" || exit 1
}

# The browser build: emscripten (with the node modules its optimiser loads),
# dpkg-dev to unpack source packages, python3 for the data packager.
VX_WEB_PACKAGES="cmake make emscripten node-acorn dpkg-dev python3 nlohmann-json3-dev libtomlplusplus-dev"

# vx_web_deps: SDL2, SDL2_image and SDL2_mixer compiled for emscripten from Debian's source
# packages, in a private apt folder (no change to the system's sources), cached
# under build/web-deps by package version. Sets vx_web_prefix, vx_web_json and
# vx_web_toml (the header-only libraries, from the system's headers).
vx_web_deps() {
  local deps="$vx_root/build/web-deps"
  local apt="$deps/apt"
  local aptopt=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
                -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Get::List-Cleanup=0")
  vx_web_json="$deps/json"
  mkdir -p "$vx_web_json" && ln -sfn /usr/include/nlohmann "$vx_web_json/nlohmann"
  vx_web_toml="$deps/toml"
  mkdir -p "$vx_web_toml" && ln -sfn /usr/include/toml++ "$vx_web_toml/toml++"
  if ! ls "$apt"/lists/*Sources* >/dev/null 2>&1; then
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    # The suite and mirror the machine already installs from; apt checks the
    # index's signature and every file's hash.
    local uri suite
    uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${uri:-http://deb.debian.org/debian} $suite main" \
      > "$apt/sources.list"
    apt-get "${aptopt[@]}" update >/dev/null || { echo "Could not read Debian's source index" >&2; return 1; }
  fi
  local sdl img mix
  sdl=$(apt-cache "${aptopt[@]}" showsrc libsdl2 | sed -n 's/^Version: //p' | head -1)
  img=$(apt-cache "${aptopt[@]}" showsrc libsdl2-image | sed -n 's/^Version: //p' | head -1)
  mix=$(apt-cache "${aptopt[@]}" showsrc libsdl2-mixer | sed -n 's/^Version: //p' | head -1)
  [ -n "$sdl" ] && [ -n "$img" ] && [ -n "$mix" ] || { echo "No SDL2 source package found" >&2; return 1; }
  vx_web_prefix="$deps/sdl2-$sdl+image-$img+mixer-$mix"
  [ -f "$vx_web_prefix/.built" ] && return 0

  echo "Building SDL2 $sdl, SDL2_image $img and SDL2_mixer $mix for emscripten"
  local src="$deps/src"
  rm -rf "$src" "$vx_web_prefix" && mkdir -p "$src" "$vx_web_prefix/include/SDL2" "$vx_web_prefix/lib" "$src/obj"
  (cd "$src" && apt-get "${aptopt[@]}" source --download-only "libsdl2=$sdl" "libsdl2-image=$img" \
     "libsdl2-mixer=$mix" >/dev/null 2>&1 &&
   dpkg-source -x libsdl2_*.dsc sdl2 >/dev/null 2>&1 &&
   dpkg-source -x libsdl2-image_*.dsc sdl2-image >/dev/null 2>&1 &&
   dpkg-source -x libsdl2-mixer_*.dsc sdl2-mixer >/dev/null 2>&1) ||
    { echo "Could not fetch the SDL2 source packages" >&2; return 1; }
  cp "$src"/sdl2/include/*.h "$vx_web_prefix/include/SDL2/"
  cp "$vx_root/web/sdl_config.h" "$vx_web_prefix/include/SDL2/SDL_config.h"
  cp "$src"/sdl2-image/SDL_image.h "$vx_web_prefix/include/SDL2/"
  export NODE_PATH=/usr/share/nodejs
  # SDL's own CMake configure takes minutes under emscripten; its sources compile
  # straight with emcc against its emscripten configuration in seconds.
  local s="$src/sdl2/src"
  local files=()
  local d
  for d in . atomic audio audio/emscripten cpuinfo dynapi events file haptic haptic/dummy joystick joystick/dummy libm \
           loadso/dummy locale locale/emscripten misc misc/emscripten power render render/software sensor \
           sensor/dummy stdlib thread thread/generic timer timer/unix video video/yuv2rgb video/emscripten \
           filesystem/emscripten; do
    files+=("$s/$d"/*.c)
  done
  printf '%s\n' "${files[@]}" | (cd "$src/obj" && xargs -P"${VX_JOBS:-$(nproc)}" -I{} sh -c \
    'o=$(echo "$1" | sed "s|.*/src/sdl2/src/||; s|/|_|g").o; emcc -O2 -I"$2/include/SDL2" -I"$3/include" -I"$3/src" -c "$1" -o "sdl_$o"' \
    _ {} "$vx_web_prefix" "$src/sdl2") || { echo "SDL2 did not compile" >&2; return 1; }
  emar rcs "$vx_web_prefix/lib/libSDL2.a" "$src"/obj/sdl_*.o || return 1
  # SDL2_image with the two formats the game reads (BMP, PCX) and no other.
  local f
  for f in "$src"/sdl2-image/IMG*.c; do
    [ "$(basename "$f")" = IMG_WIC.c ] && continue
    emcc -O2 -I"$vx_web_prefix/include/SDL2" -DLOAD_BMP -DLOAD_PCX -c "$f" -o "$src/obj/img_$(basename "$f").o" ||
      { echo "SDL2_image did not compile" >&2; return 1; }
  done
  emar rcs "$vx_web_prefix/lib/libSDL2_image.a" "$src"/obj/img_*.o || return 1
  # SDL2_mixer with WAV sounds only (its own loader through SDL's): no music
  # codec is compiled in.
  cp "$src"/sdl2-mixer/include/SDL_mixer.h "$vx_web_prefix/include/SDL2/"
  for f in "$src"/sdl2-mixer/src/*.c "$src"/sdl2-mixer/src/codecs/load_aiff.c "$src"/sdl2-mixer/src/codecs/load_voc.c; do
    emcc -O2 -I"$vx_web_prefix/include/SDL2" -I"$src/sdl2-mixer/src" -I"$src/sdl2-mixer/src/codecs" \
      -c "$f" -o "$src/obj/mix_$(basename "$f").o" || { echo "SDL2_mixer did not compile" >&2; return 1; }
  done
  emar rcs "$vx_web_prefix/lib/libSDL2_mixer.a" "$src"/obj/mix_*.o || return 1
  rm -rf "$src"
  touch "$vx_web_prefix/.built"
}
