#!/usr/bin/env bash
# Makes the Debian package from a build and checks it as a user gets it, unpacked
# into a temporary root: the program runs and converts the example, the launcher,
# the AppStream file and the manual page pass their checkers, the manual page and
# the completion name the options --help names, and lintian (where installed)
# finds nothing left to fix.
#   check_package.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
export LC_ALL=C
build=$1
source=$2

for tool in cpack dpkg-deb desktop-file-validate appstreamcli man file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! (cd "$build" && cpack --config CPackConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb="$(echo "$work"/out/vellix_*.deb)"
root="$work/root"
dpkg-deb -x "$deb" "$root"
vellix="$root/usr/bin/vellix"
share="$root/usr/share"

# One version everywhere: the file name, the control file, --version, the
# AppStream release and the manual page.
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "vellix_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file $(basename "$deb") for version $version"
[ "$("$vellix" --version)" = "vellix $version" ] || fail "--version says $("$vellix" --version)"
grep -q "<release version=\"$version\"" "$share/metainfo/org.vellix.Editor.metainfo.xml" ||
  fail "no AppStream release $version"
zcat "$share/man/man1/vellix.1.gz" | grep "^\.TH VELLIX 1 .*\"vellix $version\"" >/dev/null ||
  fail "the manual page is not of version $version"

for path in usr/bin/vellix usr/share/applications/vellix.desktop \
  usr/share/mime/packages/vellix.xml usr/share/metainfo/org.vellix.Editor.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/vellix.svg usr/share/man/man1/vellix.1.gz \
  usr/share/bash-completion/completions/vellix usr/share/doc/vellix/copyright \
  usr/share/doc/vellix/changelog.gz; do
  [ -f "$root/$path" ] || fail "$path is not in the package"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/vellix.png"
  file -b "$png" 2>/dev/null | grep "PNG image data, $size x $size," >/dev/null ||
    fail "no $size x $size PNG icon"
done
grep -q '<magic' "$share/mime/packages/vellix.xml" || fail "the MIME type has no magic"

# Dependencies found in the program's libraries, and no scripts of our own:
# registration is left to the triggers of the desktop and MIME databases.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -xF "$library" >/dev/null ||
    fail "Depends lacks $library: $depends"
done
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm config triggers; do
  [ ! -e "$work/control/$script" ] || fail "the package has a $script script"
done

# The unpacked program converts the example without a display.
cp -r "$source/examples" "$work/examples"
if ! env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" \
  "$vellix" "$work/examples/parts.vlx" >"$work/convert.log" 2>&1 ||
  ! "$vellix" --check "$work/examples/parts.pdb" >>"$work/convert.log" 2>&1; then
  cat "$work/convert.log" >&2
  fail "the unpacked program does not convert examples/parts.vlx"
fi

if ! desktop-file-validate "$share/applications/vellix.desktop" >"$work/desktop.log" 2>&1 ||
  [ -s "$work/desktop.log" ]; then
  cat "$work/desktop.log" >&2
  fail "desktop-file-validate"
fi
appstreamcli validate --no-net --explain "$share/metainfo/org.vellix.Editor.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The manual page renders without a complaint from groff.
man="$share/man/man1/vellix.1.gz"
if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man" >"$work/man.txt" 2>"$work/man.log" ||
  [ -s "$work/man.log" ] || [ ! -s "$work/man.txt" ]; then
  cat "$work/man.log" >&2
  fail "man -l does not render the page cleanly"
fi

# The options a text names: words that start with a dash after a space, a
# bracket or a line's start.
options() { grep -oE -- '(^|[][ (|])--?[a-z][a-z0-9]*' | sed 's/^[][ (|]//' | sort -u; }
help_options="$("$vellix" --help | options)"
[ "$(options <"$work/man.txt")" = "$help_options" ] ||
  fail "the manual page and --help name different options:
$(diff <(options <"$work/man.txt") <(echo "$help_options") || true)"

# The completion, as bash calls it for a command line whose last word is being
# typed: what it offers, sorted, on one line, and anything it says on standard
# error.
mkdir -p "$work/files/sub folder"
touch "$work/files/a.pdb" "$work/files/B.PDB" "$work/files/c.vlx" "$work/files/d.txt"
completions() {
  (cd "$work/files" && bash --norc --noprofile -c '
    source "$1" || exit 1
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    [[ $(complete -p vellix) == *"-F _vellix"* ]] || exit 1
    _vellix vellix "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' _ \
    "$share/bash-completion/completions/vellix" "$1" 2>&1)
}
while IFS='|' read -r line expected; do
  got="$(completions "$line")"
  [ "$got" = "$expected" ] || fail "completing '$line' offers '$got', not '$expected'"
done <<'EOF'
vellix --ex|--export
vellix --d|--dump
vellix |B.PDB a.pdb c.vlx sub folder
vellix --dump |B.PDB a.pdb sub folder
vellix --check a.pdb |B.PDB a.pdb sub folder
vellix --export a.pdb |sub folder
vellix --export a.pdb out |--force --utf8
vellix --export a.pdb out --utf8 |--force
vellix --screenshot out.png |B.PDB a.pdb sub folder
vellix --picture in.png out.bmp --method |atkinson floyd ordered threshold
vellix --picture in.png out.bmp --size |
vellix --picture in.png out.bmp --invert --size 9x9 --m|--method
vellix --version |
EOF
offered="$(for line in "vellix -" "vellix --export a.pdb out -" "vellix --picture in.png out.bmp -"; do
  completions "$line"
done | tr ' ' '\n' | sort -u)"
[ "$offered" = "$help_options" ] ||
  fail "the completion and --help name different options:
$(diff <(echo "$offered") <(echo "$help_options") || true)"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --info "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
  cat "$work/lintian.log"
else
  echo "lintian is not installed: not run"
fi

[ "$failures" -eq 0 ] || { echo "$failures checks of the package failed" >&2; exit 1; }
echo "$(basename "$deb"): every check passed"
