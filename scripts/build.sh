#!/usr/bin/env bash
# Configures and builds into a folder: scripts/build.sh BUILD_DIR [cmake options...]
# Shows how far the build has come. What CMake and the compiler say goes to
# BUILD_DIR/build.log; when configuring or building fails, it is shown in full.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
shift
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
mkdir -p "$dir"
log="$dir/build.log"

if ! cmake -S "$root" -B "$dir" "${generator[@]}" "$@" >"$log" 2>&1; then
  cat "$log" >&2
  echo "build.sh: configuring $dir failed." >&2
  exit 1
fi

# Ninja's "[done/total]" and make's "[ nn%]" lines become one line that follows
# the build on a terminal, or a line every tenth of the way in a log.
export NINJA_STATUS="[%f/%t] "
progress() {
  local terminal=0 shown=-1 line percent
  [ -t 1 ] && terminal=1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
    elif [[ $line =~ ^\[\ *([0-9]+)%\]\  ]]; then
      percent=${BASH_REMATCH[1]}
    else
      continue
    fi
    if [ "$terminal" = 1 ]; then
      printf '\r\033[KBuilding %s: %d%%' "$dir" "$percent"
    elif [ $((percent / 10)) -gt "$shown" ]; then
      shown=$((percent / 10))
      echo "Building $dir: $percent%"
    fi
  done
  if [ "$terminal" = 1 ]; then printf '\r\033[K'; fi
}

configured=$(wc -l <"$log")
set +e
cmake --build "$dir" --parallel "$(nproc 2>/dev/null || echo 2)" 2>&1 | progress
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  # What the build said but its progress: the failed commands and their errors.
  tail -n +$((configured + 1)) "$log" | grep -Ev '^\[( *[0-9]+%|[0-9]+/[0-9]+)\] ' >&2 || true
  echo "build.sh: building $dir failed (the whole output is in $log)." >&2
  exit "$status"
fi
warnings=$(grep -c 'warning:' "$log" || true)
if [ "$warnings" -eq 1 ]; then
  echo "build.sh: the compiler gave a warning; it is in $log." >&2
elif [ "$warnings" -gt 1 ]; then
  echo "build.sh: the compiler gave $warnings warnings; they are in $log." >&2
fi
echo "Built $dir."
