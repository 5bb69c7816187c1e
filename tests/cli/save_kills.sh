#!/usr/bin/env bash
# Crash safety: a headless run of many races killed with SIGKILL at random moments (half of
# them as soon as a write has begun), again and again on one data folder. After every kill the save reads and the level never goes back;
# the next start clears what the killed run left. BR_KILLS sets the number of kills (100),
# BR_KILL_MAX_MS the latest moment of a kill after the start (2000).
set -uo pipefail
game=$1
read_save=${BR_SAVE_READ:?the save_read helper}
kills=${BR_KILLS:-100}
max_ms=${BR_KILL_MAX_MS:-2000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

RANDOM=${BR_KILL_SEED:-12}
level=0
saved=0      # kills after which a save was there
midwrite=0   # kills that left a temporary file: the kill came inside a write
for i in $(seq "$kills"); do
  "$game" --headless --autoplay --races 1000 --race-limit 120 --seed "$i" --data-dir "$dir" >/dev/null 2>"$dir/err" &
  pid=$!
  ms=$((RANDOM % max_ms + 20))
  if [ $((i % 2)) -eq 0 ]; then
    # Every other kill waits for a write to begin (a temporary file appears) and kills then,
    # so many kills land inside a save; it falls back to the random moment.
    deadline=$(($(date +%s%3N) + ms))
    shopt -s nullglob
    while [ "$(date +%s%3N)" -lt "$deadline" ]; do
      files=("$dir"/*.tmp-*)
      [ ${#files[@]} -gt 0 ] && break
    done
    shopt -u nullglob
  else
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if grep -q "another game is running" "$dir/err"; then fail "kill $i: the lock outlived the killed run"; fi
  ls -A "$dir" | grep -q '\.tmp-' && midwrite=$((midwrite + 1))
  [ -e "$dir/data.json" ] || continue
  saved=$((saved + 1))
  now=$("$read_save" "$dir" 2>"$dir/read.err")
  if [ $? -ne 0 ]; then
    fail "kill $i after ${ms} ms: the save does not read: $(head -c 300 "$dir/read.err")"
    break
  fi
  now_level=${now%% *}
  if [ "$now_level" -lt "$level" ]; then fail "kill $i after ${ms} ms: level went back from $level to $now_level"; fi
  level=$now_level
done
# A clean start after the last kill removes what it left.
"$game" --headless --seconds 0.1 --data-dir "$dir" >/dev/null 2>&1 || fail "the start after the kills failed"
ls -A "$dir" | grep -q '\.tmp' && fail "temporary files remain after a clean start: $(ls -A "$dir")"
[ "$saved" -gt 0 ] || fail "no kill came after a save: nothing was checked"
echo "save_kills: $kills kills, $saved with a save to check, $midwrite inside a write; reached level $level"
if [ $failures -eq 0 ]; then echo "save_kills: all checks passed"; fi
exit $((failures > 0))
