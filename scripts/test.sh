#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh               the normal build (build/test)
#   scripts/test.sh --sanitize    every test again, the windows' too, under
#                                 AddressSanitizer and UndefinedBehaviorSanitizer
#                                 (clang, build/sanitize)
# With CI=true (as .ci/run sets it) compiler warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# With the packaging tools: a test makes the Debian package and checks it.
"$root/scripts/install-deps.sh" --packaging
jobs="$(nproc 2>/dev/null || echo 2)"

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build/sanitize"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DVELLIX_SANITIZE=ON -DVELLIX_GUI=ON -DVELLIX_WERROR="$werror"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build/test"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLIX_WERROR="$werror"
fi
cd "$dir"
ctest --output-on-failure --parallel "$jobs"
