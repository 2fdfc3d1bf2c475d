# Sourced by scripts/run and scripts/test: installs what the build needs,
# quietly, and only what is missing.
VRT_PACKAGES="cmake ninja-build g++ clang pkg-config git ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl-dev nlohmann-json3-dev libssl-dev
  xvfb xauth fonts-dejavu-core ccache"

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

vrt_build() {
  local dir=$1; shift
  # A compiler cache, where the machine has one, makes the second build of
  # the same sources (the sanitizer build, another checkout) cheap.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$VRT_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
