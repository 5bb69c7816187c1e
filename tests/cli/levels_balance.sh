#!/usr/bin/env bash
# brickrise-levels balance races layouts with the game beside it and prints a row per layout,
# the summary and the targets, and writes the chart; bad options are usage errors and a game
# that is not there is said so.
# $1: the brickrise binary (brickrise-levels is built beside it), $2: the source tree.
set -euo pipefail
tool="$(cd "$(dirname "$1")" && pwd)/brickrise-levels"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$2" && "$tool" balance --layouts 1-2 --seeds 1 --first-seed 5 --jobs 2 --svg "$work/c.svg") \
  >"$work/out" 2>"$work/err" || fail "balance failed: $(cat "$work/out" "$work/err")"
grep -q "^balance: layouts 1-2, seeds 5-5" "$work/out" || fail "no header: $(cat "$work/out")"
for n in 1 2; do
  grep -Eq "^ +$n +1 +[0-9.]+ +[0-9.]+ " "$work/out" || fail "no row for layout $n: $(cat "$work/out")"
done
grep -q "^2 races on layouts 1-2" "$work/out" || fail "no summary: $(cat "$work/out")"
grep -q "^targets:" "$work/out" || fail "no targets: $(cat "$work/out")"
grep -q "every race ran .* 0 failed" "$work/out" || fail "a race did not run: $(cat "$work/out" "$work/err")"
grep -q "\[2/2\] races done" "$work/err" || fail "no progress line: $(cat "$work/err")"
head -c 4 "$work/c.svg" | grep -q "<svg" || fail "the chart is not an SVG"
[ "$(grep -o "<circle" "$work/c.svg" | wc -l)" -eq 2 ] || fail "the chart has not one point per layout"

if "$tool" balance --layouts 0-3 >/dev/null 2>&1; then fail "--layouts 0-3 accepted"; fi
code=0; "$tool" balance --seeds none >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || fail "--seeds none: exit $code, not 2"
code=0; "$tool" balance --layouts 1 --seeds 1 --game "$work/none" >"$work/o2" 2>"$work/e2" || code=$?
[ "$code" -eq 1 ] || fail "a missing game: exit $code, not 1"
grep -q "no game to run at $work/none" "$work/e2" || fail "a missing game: $(cat "$work/e2")"
echo "levels_balance: ok"
