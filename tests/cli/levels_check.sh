#!/usr/bin/env bash
# All 60 committed layouts pass the level tool's check; a broken one fails it by name.
# $1: the brickrise binary (brickrise-levels is built beside it), $2: the source tree.
set -euo pipefail
tool="$(cd "$(dirname "$1")" && pwd)/brickrise-levels"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$src"
out="$work/check.txt"
if ! "$tool" check >"$out" 2>"$work/progress.txt"; then
  cat "$out"
  echo "FAIL: brickrise-levels check found problems in assets/levels" >&2
  exit 1
fi
[ "$(grep -c '^\[.*\] ok ' "$out")" -eq 60 ] || { cat "$out"; echo "FAIL: expected 60 ok lines" >&2; exit 1; }
grep -q '^60 layouts checked: 60 ok, 0 failed; mesh build median' "$out" || { tail -1 "$out"; exit 1; }
grep -q '\[60/60\] checking' "$work/progress.txt" || { echo "FAIL: no progress shown" >&2; exit 1; }

# One broken file among good ones: non-zero exit, the file, the path and the problem named.
mkdir -p "$work/levels"
cp assets/levels/3.json "$work/levels/3.json"
sed 's/"steps": \([0-9]*\)/"steps": 1/' assets/levels/4.json >"$work/levels/4.json"
if "$tool" check "$work/levels/3.json" "$work/levels/4.json" >"$out" 2>/dev/null; then
  cat "$out"; echo "FAIL: a broken layout passed" >&2; exit 1
fi
grep -q '^\[ 1/2\] ok   levels/3.json' "$out" || { cat "$out"; exit 1; }
grep -q 'levels/4.json: stages\[0\].bridges\[0\].steps: must be between 2 and 200, is 1' "$out" || { cat "$out"; exit 1; }
grep -q '^2 layouts checked: 1 ok, 1 failed' "$out" || { cat "$out"; exit 1; }

# A file whose number disagrees with its name.
cp assets/levels/5.json "$work/levels/6.json"
if "$tool" check "$work/levels/6.json" >"$out" 2>/dev/null; then cat "$out"; exit 1; fi
grep -q 'levels/6.json: layout: is 5 but the file is 6.json' "$out" || { cat "$out"; exit 1; }
# A folder checks the layouts in it, in number order; one layout is counted as one.
"$tool" check "$work/levels" >"$out" 2>/dev/null && { cat "$out"; exit 1; }
grep -q '^\[ 1/3\] ok   levels/3.json' "$out" || { cat "$out"; exit 1; }
grep -qE '^\[ 3/3\] FAIL levels/6.json +1 problem$' "$out" || { cat "$out"; exit 1; }
"$tool" check "$work/levels/3.json" >"$out" 2>/dev/null || { cat "$out"; exit 1; }
grep -q '^1 layout checked: 1 ok, 0 failed' "$out" || { cat "$out"; exit 1; }
mkdir "$work/empty"
set +e
err=$("$tool" check "$work/empty" 2>&1 >/dev/null); rc=$?
set -e
[ $rc -eq 2 ] || { echo "FAIL: an empty folder: exit $rc" >&2; exit 1; }
grep -qF "$work/empty: a folder without layout files (*.json)" <<<"$err" || { echo "FAIL: $err" >&2; exit 1; }
echo "levels_check: ok"
