# Sourced by scripts/run and scripts/test: installs what the build needs,
# quietly, and only what is missing.
VRT_PACKAGES="cmake ninja-build g++ clang pkg-config git ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl-dev libicu-dev nlohmann-json3-dev libssl-dev
  xvfb xauth dbus-daemon fonts-dejavu-core ccache"

vrt_install_deps() {
  local missing=()
  for p in $VRT_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The optimised build of scripts/run and scripts/test: one set of flags, so
# that what one of them compiled serves the other from the compiler cache.
# Line tables (-g1) name file and line in a backtrace; the full debug
# information of a developer's build would cost a fifth of the build.
VRT_RELEASE_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# vrt_build DIR [CMAKE OPTIONS...]: configures DIR and builds in it; only
# the targets named in VRT_TARGETS when that is set, else everything.
vrt_build() {
  local dir=$1; shift
  # A compiler cache, where the machine has one, makes the second build of
  # the same sources in this checkout cheap. Each checkout keeps its own
  # entries: a precompiled header names the files it read by their full
  # paths, so one taken from another clone's build would let this clone's
  # copies of those headers in a second time.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    unset CCACHE_BASEDIR CCACHE_NOHASHDIR
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  fi
  cmake -S "$VRT_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  local targets=()
  for t in ${VRT_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}
