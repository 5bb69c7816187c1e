#!/usr/bin/env bash
# The generator writes the same bytes every run, the committed layouts are exactly what it
# writes, and --keep leaves a hand-edited file alone.
# $1: the brickrise binary (brickrise-levels is built beside it), $2: the source tree.
set -euo pipefail
tool="$(cd "$(dirname "$1")" && pwd)/brickrise-levels"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$tool" generate --out "$work/a" >/dev/null
"$tool" generate --out "$work/b" >/dev/null
diff -r "$work/a" "$work/b" >/dev/null || { echo "FAIL: two runs wrote different bytes" >&2; exit 1; }
[ "$(ls "$work/a" | wc -l)" -eq 60 ] || { echo "FAIL: expected 60 files" >&2; exit 1; }
for n in $(seq 1 60); do
  cmp -s "$work/a/$n.json" "$src/assets/levels/$n.json" ||
    { echo "FAIL: assets/levels/$n.json differs from a fresh generation (run brickrise-levels generate)" >&2; exit 1; }
done

# Default place: assets/levels under the working directory.
(cd "$work" && "$tool" generate >/dev/null)
diff -r "$work/a" "$work/assets/levels" >/dev/null || { echo "FAIL: default output differs" >&2; exit 1; }

# --keep: the edited file stays, the others are rewritten.
echo '{"hand": "edit"}' >"$work/b/7.json"
echo 'stale' >"$work/b/8.json"
out="$("$tool" generate --out "$work/b" --keep 7,12)"
[ "$(cat "$work/b/7.json")" = '{"hand": "edit"}' ] || { echo "FAIL: --keep overwrote 7.json" >&2; exit 1; }
cmp -s "$work/a/8.json" "$work/b/8.json" || { echo "FAIL: 8.json was not rewritten" >&2; exit 1; }
case "$out" in *"wrote 58 layouts"*"(kept 7,12)"*) ;; *) echo "FAIL: report: $out" >&2; exit 1 ;; esac

# Bad arguments are refused.
if "$tool" generate --keep 0 >/dev/null 2>&1; then echo "FAIL: --keep 0 accepted" >&2; exit 1; fi
if "$tool" frobnicate >/dev/null 2>&1; then echo "FAIL: unknown command accepted" >&2; exit 1; fi
echo "levels_generate: ok"
