#!/usr/bin/env bash
# Installs what the WebAssembly build needs and builds its libraries from Debian's source packages with
# Debian's emscripten. Everything lands under build/web-deps/ (sources, builds, the install prefix) and is
# built once: a library whose stamp exists is skipped. Times go to build/web-deps/times.log.
#
#   SDL2          libsdl2 source package with its emscripten configuration (video, events, audio, WebGL)
#   SDL2_image    PNG through its bundled stb_image, SVG through its bundled nanosvg, PNG saving through
#                 its bundled miniz: no libpng or zlib needed in the browser
#   FreeType      freetype source package, CMake, no compression or PNG glyph support
#   HarfBuzz      harfbuzz source package, its one-file build with FreeType (Arabic shaping)
#   SDL2_ttf      libsdl2-ttf source package with FreeType and HarfBuzz
#   SDL2_mixer    libsdl2-mixer source package without any codec (the game synthesises its sounds)
#   SQLite        sqlite3 source package, amalgamation, no threads and no extension loading
#   nlohmann-json header-only, copied from Debian's nlohmann-json3-dev
#   fonts         Debian's font packages cut down to the characters the game's strings use
#                 (python3-fonttools), one folder per script (tools/web/subset_fonts.py)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DEPS=${BW_WEB_DEPS:-$ROOT/build/web-deps}
SRC=$DEPS/src
BLD=$DEPS/build
PREFIX=$DEPS/prefix
STAMPS=$DEPS/stamps
LOG=$DEPS/times.log
JOBS=${BW_WEB_JOBS:-6}
mkdir -p "$SRC" "$BLD" "$PREFIX/include" "$PREFIX/lib" "$STAMPS"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- Debian packages -------------------------------------------------------------------------------------
PKGS=(emscripten chromium dpkg-dev tcl python3-fonttools brotli nlohmann-json3-dev
      fonts-comfortaa fonts-noto-core fonts-noto-cjk cmake make gcc)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SRC_LIST=/etc/apt/sources.list.d/blockwise-web-src.sources
need_update=0
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian's source packages to apt ($SRC_LIST)"
  $SUDO tee "$SRC_LIST" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  need_update=1
fi
if ((${#missing[@]})) || ((need_update)); then
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  # nodejs may come from elsewhere already (npm with it); emscripten only needs a node binary.
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends npm
fi

# Debian's emscripten looks for its JavaScript helpers (acorn, terser ...) among Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}

log_time() {  # name seconds
  printf '%s %-12s %4ds\n' "$(date -u +%FT%TZ)" "$1" "$2" | tee -a "$LOG"
}

# Runs a build step once; $1 is its name, the rest the command.
step() {
  local name=$1
  shift
  [ -f "$STAMPS/$name" ] && return 0
  local t0=$SECONDS
  echo "== web deps: $name"
  "$@" >"$BLD/$name.log" 2>&1 || {
    echo "web deps: $name failed, last lines of $BLD/$name.log:" >&2
    tail -30 "$BLD/$name.log" >&2
    exit 1
  }
  touch "$STAMPS/$name"
  log_time "$name" $((SECONDS - t0))
}

# Fetches and unpacks one Debian source package into $SRC/<package>/ (patches applied).
fetch() {
  local pkg=$1
  [ -d "$SRC/$pkg" ] && return 0
  local tmp
  tmp=$(mktemp -d "$SRC/.fetch-XXXX")
  (cd "$tmp" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
    echo "web deps: apt-get source $pkg failed (is a deb-src line in /etc/apt/sources.list.d/?)" >&2
    exit 1
  }
  local dir
  dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$dir" "$SRC/$pkg"
  rm -rf "$tmp"
}

CFLAGS_WEB="-O2"

# Compiles a list of C files into one static library: lib name, flags..., -- files...
compile_lib() {
  local lib=$1
  shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local out=$BLD/$lib
  rm -rf "$out" && mkdir -p "$out"
  local objs=() f o
  for f in "$@"; do
    o=$out/$(echo "${f#"$SRC"/}" | tr '/' '_').o
    objs+=("$o")
    echo "emcc ${flags[*]} -c $f"
    emcc $CFLAGS_WEB "${flags[@]}" -c "$f" -o "$o" &
    while (($(jobs -rp | wc -l) >= JOBS)); do wait -n; done
  done
  wait
  emar rcs "$PREFIX/lib/lib$lib.a" "${objs[@]}"
}

# SDL2 compiled directly with its own emscripten configuration (include/SDL_config_emscripten.h), as
# emscripten's SDL port does: its CMake configuration runs ~250 checks that each link a program with emcc,
# minutes on a busy machine, and finds nothing that header does not already say.
SDL_DIRS=". atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file filesystem/emscripten
  haptic haptic/dummy hidapi joystick joystick/emscripten joystick/virtual libm loadso/dlopen locale
  locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 render/software sensor
  sensor/dummy stdlib thread thread/generic timer timer/unix video video/dummy video/emscripten video/yuv2rgb"
build_sdl2() {
  fetch libsdl2
  local s=$SRC/libsdl2 files=() d
  for d in $SDL_DIRS; do files+=("$s/src/$d"/*.c); done
  mkdir -p "$PREFIX/include/SDL2"
  cp "$s"/include/*.h "$PREFIX/include/SDL2/"
  compile_lib SDL2 -I"$s/include" -I"$s/src" -w -- "${files[@]}"
}

build_sdl2_image() {
  fetch libsdl2-image
  local s=$SRC/libsdl2-image
  compile_lib SDL2_image -I"$PREFIX/include/SDL2" -I"$s" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_SVG -DLOAD_BMP \
    -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_USE_MINIZ -- "$s"/IMG*.c
  cp "$s/SDL_image.h" "$PREFIX/include/SDL2/"
}

build_freetype() {
  fetch freetype
  emcmake cmake -S "$SRC/freetype" -B "$BLD/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$BLD/freetype" -j "$JOBS"
  cmake --install "$BLD/freetype"
}

build_harfbuzz() {
  fetch harfbuzz
  local s=$SRC/harfbuzz out=$BLD/harfbuzz
  rm -rf "$out" && mkdir -p "$out" "$PREFIX/include/harfbuzz"
  em++ $CFLAGS_WEB -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -I"$PREFIX/include/freetype2" -c "$s/src/harfbuzz.cc" -o "$out/harfbuzz.o"
  emar rcs "$PREFIX/lib/libharfbuzz.a" "$out/harfbuzz.o"
  cp "$s"/src/hb*.h "$PREFIX/include/harfbuzz/"
}

build_sdl2_ttf() {
  fetch libsdl2-ttf
  local s=$SRC/libsdl2-ttf
  compile_lib SDL2_ttf -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -I"$PREFIX/include/harfbuzz" \
    -DTTF_USE_HARFBUZZ=1 -- "$s/SDL_ttf.c"
  cp "$s/SDL_ttf.h" "$PREFIX/include/SDL2/"
}

build_sdl2_mixer() {
  fetch libsdl2-mixer
  local s=$SRC/libsdl2-mixer
  compile_lib SDL2_mixer -I"$PREFIX/include/SDL2" -I"$s/include" -I"$s/src" -I"$s/src/codecs" -- \
    "$s"/src/*.c "$s"/src/codecs/*.c
  cp "$s/include/SDL_mixer.h" "$PREFIX/include/SDL2/"
}

build_sqlite() {
  fetch sqlite3
  local s=$SRC/sqlite3 out=$BLD/sqlite
  rm -rf "$out" && mkdir -p "$out"
  # The amalgamation is generated by the source tree's own (native) build.
  (cd "$out" && "$s/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$PREFIX/include/"
}

build_json() {
  rm -rf "$PREFIX/include/nlohmann"
  cp -r /usr/include/nlohmann "$PREFIX/include/"
}

build_fonts() {
  local out=$PREFIX/fonts
  rm -rf "$out" && mkdir -p "$out"
  /usr/bin/python3 "$ROOT/tools/web/subset_fonts.py" "$ROOT/assets" "$out" "$ROOT/src"
}

T0=$SECONDS
step sdl2-direct build_sdl2
step sdl2_image build_sdl2_image
step freetype build_freetype
step harfbuzz build_harfbuzz
step sdl2_ttf build_sdl2_ttf
step sdl2_mixer build_sdl2_mixer
step sqlite build_sqlite
step json build_json
# The cut follows the game's texts (assets and code): a new character in them makes a new one.
FONT_KEY=$({ /usr/bin/python3 tools/web/subset_fonts.py --chars "$ROOT/assets" "$ROOT/src"; cat tools/web/subset_fonts.py; } | sha1sum | cut -c1-12)
rm -f $(ls "$STAMPS"/fonts-* 2>/dev/null | grep -v "fonts-$FONT_KEY\$" || true)
step "fonts-$FONT_KEY" build_fonts
if ((SECONDS - T0 > 1)); then log_time total $((SECONDS - T0)); fi
