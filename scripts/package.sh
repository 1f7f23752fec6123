#!/usr/bin/env bash
# Installs what is missing, builds a Release and makes the Debian package
# build/package/vellix_VERSION_ARCH.deb (CPack's DEB generator).
#   scripts/package.sh [BUILD_DIR]   build in BUILD_DIR (default build/release,
#                                    the folder scripts/run.sh builds)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --packaging
dir="$(realpath -m "${1:-$root/build/release}")"
out="$root/build/package"

# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations bound at start); no debugging information, the package has none.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$root"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags="${cxxflags//-g /}"
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DVELLIX_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
mkdir -p "$out"
rm -rf "$out/_CPack_Packages"
if ! (cd "$dir" && cpack --config CPackConfig.cmake -B "$out") >"$dir/package.log" 2>&1; then
  cat "$dir/package.log" >&2
  echo "package.sh: making the package failed." >&2
  exit 1
fi
rm -rf "$out/_CPack_Packages"
sed -n 's/^CPack: - package: \(.*\) generated\.$/Made \1/p' "$dir/package.log"
