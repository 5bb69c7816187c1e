#!/usr/bin/env bash
# The game in a window under Xvfb: an autoplay race on layout 5 after 240 frames and the home
# panel, each written as a PNG that must be a picture (its size, not one colour, several
# hues). $1 = brickrise binary, $2 = source dir; BR_PNG_CHECK names the checker.
set -uo pipefail
game=$1
check="${BR_PNG_CHECK:?BR_PNG_CHECK is not set (run through ctest)}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/setup" >&2; exit 1; }
# See window_gl.sh: the system's GL and D-Bus keep allocations LeakSanitizer cannot place.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
screen=(-s "-screen 0 1280x1024x24 -noreset")   # see window_gl.sh

# The race: the level, the racers in their colours and the game panel over them.
if xvfb-run -a "${screen[@]}" "$game" --autoplay --level 5 --seed 11 --data-dir "$dir/race" \
     --screenshot "$dir/race.png" --frames 240 --verbose >"$dir/race.out" 2>"$dir/race.err"; then
  "$check" "$dir/race.png" --min-size 540x960 --min-hues 4 --min-colors 8 --max-dominant 0.85 || fail "race screenshot"
  grep -q "draw calls" "$dir/race.out" || fail "no draw call count in --verbose: $(cat "$dir/race.out")"
  grep -q "Frame time" "$dir/race.out" || fail "no frame time in --verbose"
else
  fail "the race run failed: $(cat "$dir/race.err")"
fi

# The home panel of a fresh start (no play pressed): a second, different picture.
if xvfb-run -a "${screen[@]}" "$game" --level 5 --data-dir "$dir/home" --screenshot "$dir/home.png" --frames 30 \
     >"$dir/home.out" 2>"$dir/home.err"; then
  "$check" "$dir/home.png" --min-size 540x960 --min-hues 3 --min-colors 8 --max-dominant 0.85 || fail "home screenshot"
  cmp -s "$dir/home.png" "$dir/race.png" && fail "the home panel looks like the race"
else
  fail "the home run failed: $(cat "$dir/home.err")"
fi

# A size of its own and a landscape window: the game keeps its portrait shape, bars beside it.
if xvfb-run -a "${screen[@]}" "$game" --level 5 --data-dir "$dir/wide" --size 900x500 --screenshot "$dir/wide.png" \
     --frames 5 >/dev/null 2>"$dir/wide.err"; then
  "$check" "$dir/wide.png" --min-size 900x500 || fail "landscape screenshot"
else
  fail "the landscape run failed: $(cat "$dir/wide.err")"
fi

# A screenshot where it cannot be written fails the run.
if xvfb-run -a "${screen[@]}" "$game" --level 5 --data-dir "$dir/bad" --screenshot "$dir/no/such/dir/x.png" --frames 2 \
     >/dev/null 2>"$dir/bad.err"; then
  fail "an unwritable screenshot exited 0"
fi

[ "${BR_KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$BR_KEEP_SHOTS"/ 2>/dev/null
[ $failures -eq 0 ] && echo "window screenshots: ok"
exit $((failures > 0))
