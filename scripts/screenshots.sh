#!/usr/bin/env bash
# Renders screenshots of the editor into docs/ (offscreen, no display needed):
# the example database converted from examples/parts.vlx, shown at a few items.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVELLIX_BUILD_TESTS=OFF
vellix="$root/build/release/app/vellix"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/." "$work/"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
"$vellix" "$work/parts.vlx"
mkdir -p "$root/docs"
"$vellix" --screenshot "$root/docs/editor-contents.png" "$work/parts.pdb" 0
"$vellix" --screenshot "$root/docs/editor-text.png" "$work/parts.pdb" 2
"$vellix" --screenshot "$root/docs/editor-stock.png" "$work/parts.pdb" 3
"$vellix" --screenshot "$root/docs/editor-table.png" "$work/parts.pdb" 5
"$vellix" --screenshot "$root/docs/editor-bitmap.png" "$work/parts.pdb" 6
# The picture dialog, making the contents screenshot a one-bit bitmap.
"$vellix" --screenshot "$root/docs/picture-dialog.png" "$root/docs/editor-contents.png"
# At 200 % scaling, as on a high-density screen.
QT_SCALE_FACTOR=2 "$vellix" --screenshot "$root/docs/editor-text-200.png" "$work/parts.pdb" 2
echo "Wrote the editor's pictures in $root/docs/"
