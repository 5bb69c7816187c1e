#!/usr/bin/env bash
# A window --autoplay run without --races ends when its race is decided, as a headless one
# does; one with --races 1 likewise, and still writes the screenshot it was asked for (of the
# frame it ended on). $1 = brickrise binary, $2 = source dir.
set -uo pipefail
game=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/setup" >&2; exit 1; }
# See window_gl.sh: the system's GL and D-Bus keep allocations LeakSanitizer cannot place.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --frames only bounds a run that would otherwise go on: layout 1's race takes about 2900
# frames, so a run that does not stop at the decision draws all 6000. A small window keeps
# the software renderer quick.
limit=6000
for extra in "" "--races 1 --screenshot $dir/end.png"; do
  name=${extra%% --screenshot*}; name=${name:-plain}; name=${name// /}
  # shellcheck disable=SC2086
  timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$game" --autoplay $extra --frames $limit --size 96x170 \
    --seed 3 --level 1 --data-dir "$dir/$name" --report "$dir/$name.json" --verbose >"$dir/$name.out" 2>"$dir/$name.err"
  rc=$?
  [ $rc -eq 0 ] || { fail "$name: exit $rc: $(tail -5 "$dir/$name.err")"; continue; }
  frames=$(sed -n 's/^Ran \([0-9]*\) frames\{0,1\} .* in the window.*/\1/p' "$dir/$name.out")
  [ -n "$frames" ] || { fail "$name: no summary: $(cat "$dir/$name.out")"; continue; }
  [ "$frames" -lt $limit ] || fail "$name: the run did not end with its race (drew all $frames frames)"
  python3 - "$dir/$name.json" <<'PY' || fail "$name: report: $(cat "$dir/$name.json")"
import json, sys
races = json.load(open(sys.argv[1]))["races"]
assert len(races) == 1, races
assert races[0]["outcome"] in ("won", "lost", "died"), races
PY
done
if [ -s "$dir/end.png" ] && [ "$(head -c 4 "$dir/end.png" | tail -c 3)" = PNG ]; then
  grep -q "the screenshot shows the last" "$dir/--races1.out" || fail "no word of the early screenshot: $(cat "$dir/--races1.out")"
else
  fail "a race decided before --frames ran out left no screenshot"
fi

if [ $failures -eq 0 ]; then echo "window_autoplay: all checks passed"; fi
exit $((failures > 0))
