#!/bin/sh
# The game run as a player runs it (headless): a trace, a screenshot or a screenshot folder that cannot be
# written whole (here /dev/full, a disk that is always full) fails the run with a message, and an error
# met while the game starts (a damaged preference file) is in the run's count and its trace.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# A screenshot folder on a full disk: its first shots' names lead to /dev/full.
mkdir -p "$dir/s"
for n in 1 2 3; do ln -s /dev/full "$dir/s/frame_00000$n.png"; done
for out in "--trace /dev/full" "--screenshot /dev/full" "--screenshot-dir $dir/s"; do
  # shellcheck disable=SC2086
  if "$game" --headless --frames 3 --prefs-dir "$dir/p" $out >"$dir/log" 2>&1; then
    cat "$dir/log"; fail "$out reported success"
  fi
  grep -q "could not be written\|could not write" "$dir/log" || { cat "$dir/log"; fail "$out gave no message"; }
done
mkdir -p "$dir/d"
printf 'garbage without a header' >"$dir/d/prefs.txt"
"$game" --headless --frames 3 --prefs-dir "$dir/d" --trace "$dir/t.jsonl" >"$dir/log" 2>&1 || { cat "$dir/log"; fail "a damaged preference file failed the run"; }
grep -q "1 error(s) logged" "$dir/log" || { cat "$dir/log"; fail "the start-up error was not counted"; }
grep -q '"level":"error"' "$dir/t.jsonl" || fail "the start-up error is not in the trace"
echo "1 passed, 0 failed"
