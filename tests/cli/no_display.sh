#!/usr/bin/env bash
# Without a display the window run says so and exits 1 instead of playing in a window nobody
# sees (SDL, left to choose, falls back to drawing off-screen); a run that only takes a
# screenshot may still draw off-screen. $1 = brickrise binary.
set -uo pipefail
game=$1
# The off-screen GL keeps allocations LeakSanitizer cannot place (see window_gl.sh).
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Wayland also looks for its default socket in the runtime folder.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER)

# The timeout stands for "for ever": a run that found a window would still be playing.
for args in "" "--autoplay" "--fullscreen"; do
  # shellcheck disable=SC2086
  err=$("${bare[@]}" timeout 60 "$game" $args --data-dir "$dir/d" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 1 ] || fail "'$args': exit $rc, expected 1: $err"
  grep -qF "cannot open the game window (no display" <<<"$err" || fail "'$args': message: $err"
  grep -qF -- "--headless" <<<"$err" || fail "'$args': does not point at --headless: $err"
done
[ ! -e "$dir/d/data.json" ] || fail "a run without a window started the game"

# A screenshot is a picture, not a game to watch: it may be drawn off-screen.
if "${bare[@]}" timeout 120 "$game" --level 2 --data-dir "$dir/shot" --screenshot "$dir/shot.png" --frames 3 \
     >/dev/null 2>"$dir/shot.err"; then
  [ -s "$dir/shot.png" ] || fail "the screenshot run wrote no picture"
elif grep -q "no OpenGL context" "$dir/shot.err"; then
  echo "note: no off-screen OpenGL here; the screenshot run is not checked: $(cat "$dir/shot.err")"
else
  fail "the screenshot run without a display failed: $(cat "$dir/shot.err")"
fi

if [ $failures -eq 0 ]; then echo "no_display: all checks passed"; fi
exit $((failures > 0))
