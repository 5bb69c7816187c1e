#!/usr/bin/env bash
# Runs the window suite's drawing tests under Xvfb (without a display they skip).
# $1 = brickrise binary (unused here), $2 = source dir; BR_WINDOW_TESTS names the suites,
# separated by ':'.
set -euo pipefail
tests="${BR_WINDOW_TESTS:?BR_WINDOW_TESTS is not set (run through ctest)}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/setup" >&2; exit 1; }
# Mesa and D-Bus keep a few allocations to the end and unload the libraries that made them,
# so LeakSanitizer cannot tell them apart from ours; the headless suites check our code.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export BR_ASSET_DIR="${BR_ASSET_DIR:-$2/assets}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# -noreset: Xvfb resets when its last client leaves and refuses connections meanwhile; the
# next suite's window would then find no display (SDL's off-screen driver is refused).
IFS=: read -r -a suites <<<"$tests"
for suite in "${suites[@]}"; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$suite" --gtest_brief=1 >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
    if grep -q "no window:" "$out/log"; then
        cat "$out/log"
        echo "window tests skipped under Xvfb: no window could be opened" >&2
        exit 1
    fi
    echo "$(basename "$suite"): $(tail -1 "$out/log")"
done
