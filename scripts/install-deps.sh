#!/usr/bin/env bash
# Installs the Debian packages the Vellix Editor needs to build, test and run
# (Qt 6 Widgets for the window; xvfb and xauth to run it under xvfb-run).
#   scripts/install-deps.sh               what building and running need
#   scripts/install-deps.sh --packaging   and what making and checking the Debian
#                                         package needs (scripts/package.sh, the tests)
# Idempotent: packages already present are skipped, and nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev clang-format
  qt6-base-dev qt6-qpa-plugins libgl-dev
  qt6-svg-dev qt6-image-formats-plugins
  xvfb xauth
)
if [ "${1:-}" = "--packaging" ]; then
  # CPack's DEB generator (dpkg-shlibdeps, file), the PNG icons (rsvg-convert),
  # and the checks of the package: lintian, the launcher's and the AppStream
  # file's validators, and man to render the manual page.
  packages+=(
    dpkg-dev file librsvg2-bin
    lintian desktop-file-utils appstream man-db
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root (or sudo)." >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
