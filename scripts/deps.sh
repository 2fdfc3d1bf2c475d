# Sourced by scripts/run and scripts/test: installs what the build needs,
# quietly, and only what is missing.
VRT_PACKAGES="cmake ninja-build g++ clang pkg-config git ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl-dev nlohmann-json3-dev libssl-dev
  xvfb xauth fonts-dejavu-core"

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
  cmake -S "$VRT_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
