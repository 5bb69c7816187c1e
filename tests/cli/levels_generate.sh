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

# --keep=N joined to its value, as every option takes it.
out="$("$tool" generate --out="$work/b" --keep=7)"
case "$out" in *"wrote 59 layouts"*"(kept 7)"*) ;; *) echo "FAIL: report: $out" >&2; exit 1 ;; esac

# Bad arguments are usage errors: what is wrong, then the usage, exit 2.
usage_error() {
  local says=$1; shift
  local err rc
  set +e
  err=$("$tool" "$@" 2>&1 >/dev/null); rc=$?
  set -e
  [ $rc -eq 2 ] || { echo "FAIL: '$*': exit $rc, expected 2" >&2; exit 1; }
  grep -qF -- "$says" <<<"$err" || { echo "FAIL: '$*': expected '$says' in: $err" >&2; exit 1; }
  grep -qF "usage: brickrise-levels" <<<"$err" || { echo "FAIL: '$*': no usage in: $err" >&2; exit 1; }
}
usage_error "brickrise-levels generate: --keep: " generate --keep 0
usage_error "brickrise-levels generate: --out needs a value (DIR)" generate --out
usage_error "brickrise-levels generate: unknown option '--bogus'" generate --bogus
usage_error "brickrise-levels: unknown command 'frobnicate'" frobnicate
usage_error "brickrise-levels: which command?"
for h in -h --help help "generate -h" "check --help"; do
  # shellcheck disable=SC2086
  "$tool" $h | grep -q "^usage: brickrise-levels" || { echo "FAIL: '$h' printed no usage" >&2; exit 1; }
done
echo "levels_generate: ok"
