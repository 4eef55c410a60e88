#!/bin/sh
# Switches given a value that is not a number, or not one they take, as a player (or a script) may type
# them: each of the game's own and the bench's (and its child runs') is refused with a message and exit code 2,
# never an abort.
set -u
game="$1"
bench="${2:-}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
refused() {  # program, then its arguments
  exe="$1"
  shift
  "$exe" "$@" --prefs-dir "$dir/p" >"$dir/log" 2>&1
  code=$?
  [ "$code" -eq 2 ] || { cat "$dir/log"; fail "$exe $* exited with $code"; }
  grep -q "takes\\|want" "$dir/log" || { cat "$dir/log"; fail "$exe $* gave no message"; }
}
for args in "--headless --frames abc" "--headless --seed x"; do
  # shellcheck disable=SC2086
  refused "$game" $args
done
# The bench and its child runs, when they are built.
if [ -n "$bench" ]; then
  child="$(dirname "$bench")/sweetsteps-bench-child"
  for args in "--repeat=abc" "--repeat=99999999999999999999" "--cold-runs=-3"; do
    refused "$bench" $args
  done
  for args in "--bench-child=story --bench-core=abc" "--bench-child=story --stop-after-scene=x" \
      "--bench-child=idle --scene=1e9" "--bench-child=waiting --seconds=x" "--bench-child=idle --size=-5x99999999" \
      "--bench-child=idle"; do
    # shellcheck disable=SC2086
    refused "$child" $args
  done
fi
echo "1 passed, 0 failed"
