#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh               the normal build (build/test)
#   scripts/test.sh --sanitize    the GUI-free tests again under AddressSanitizer and
#                                 UndefinedBehaviorSanitizer (build/sanitize)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc 2>/dev/null || echo 2)"

if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build/sanitize"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DVELLIX_SANITIZE=ON -DVELLIX_GUI=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build/test"
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cd "$dir"
ctest --output-on-failure --parallel "$jobs"
