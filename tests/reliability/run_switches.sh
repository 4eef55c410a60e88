#!/bin/sh
# Switches given a value that is not a number, or not one they take, as a player (or a script) may type
# them: each of the game's own and the bench's hidden ones is refused with a message and exit code 2,
# never an abort.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
for args in "--headless --frames abc" "--headless --seed x" "--bench-child=story --bench-core=abc" \
    "--bench-child=story --stop-after-scene=x" "--bench-child=idle --scene=1e9" "--bench --repeat=abc" \
    "--bench --repeat=99999999999999999999" "--bench --cold-runs=-3" "--bench-child=idle --size=-5x99999999"; do
  # shellcheck disable=SC2086
  "$game" $args --prefs-dir "$dir/p" >"$dir/log" 2>&1
  code=$?
  [ "$code" -eq 2 ] || { cat "$dir/log"; fail "$args exited with $code"; }
  grep -q "takes\\|want" "$dir/log" || { cat "$dir/log"; fail "$args gave no message"; }
done
echo "1 passed, 0 failed"
