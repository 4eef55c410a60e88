#!/bin/sh
# The seed of a run as a player meets it: each windowed launch draws its own (a person's launches
# differ), headless runs and --seed repeat exactly, and the trace names the seed so a run can be replayed.
# Windowed runs use SDL's dummy video driver, so no display is needed.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
seed_of() { sed -n 's/.*"event":"seed".*"seed":\([0-9]*\).*/\1/p' "$1"; }
run() {  # name, then switches
  name="$1"
  shift
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --frames 2 --prefs-dir "$dir/p" --trace "$dir/$name.jsonl" "$@" \
    >"$dir/$name.log" 2>&1 || { cat "$dir/$name.log"; fail "$name did not run"; }
  [ -n "$(seed_of "$dir/$name.jsonl")" ] || { cat "$dir/$name.jsonl"; fail "$name: no seed in the trace"; }
}
run window1
run window2
run given1 --seed 12345
run given2 --seed 12345
run headless --headless
[ "$(seed_of "$dir/window1.jsonl")" != "$(seed_of "$dir/window2.jsonl")" ] || fail "two windowed launches drew the same seed"
[ "$(seed_of "$dir/given1.jsonl")" = 12345 ] && [ "$(seed_of "$dir/given2.jsonl")" = 12345 ] || fail "--seed was not used"
[ "$(seed_of "$dir/headless.jsonl")" = 1 ] || fail "a headless run without --seed is not seed 1"
# The drawn seed given back replays it.
drawn=$(seed_of "$dir/window1.jsonl")
run replay --seed "$drawn"
[ "$(seed_of "$dir/replay.jsonl")" = "$drawn" ] || fail "the drawn seed $drawn is not accepted back"
grep -q "replay with --seed $drawn" "$dir/window1.log" || fail "the drawn seed is not in the log"
echo "1 passed, 0 failed"
