# Shared by scripts/run and scripts/test: installs what is missing and builds.
set -euo pipefail
KELVORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and running the viewer needs (scripts/run); LibRaw is bound at run time.
KELVORA_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libfmt-dev libexif-dev libswscale-dev libjpeg62-turbo-dev
  libraw20
)
# What the tests, the benchmarks and the fuzz targets add (scripts/test).
KELVORA_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libcfitsio-dev libimage-exiftool-perl fitsverify python3-astropy python3-numpy
  clang libclang-rt-14-dev
  xvfb xauth libxcb1-dev libxcb-xtest0-dev openbox
  desktop-file-utils
)

# kelvora_install PACKAGE...: installs those of the packages that are missing.
kelvora_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# kelvora_build DIR [cmake options...]
kelvora_build() {
  local dir="$1"; shift
  cmake -S "$KELVORA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}
