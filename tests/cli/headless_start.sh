#!/usr/bin/env bash
# The headless game: a corrupt save starts with defaults and is kept aside; bad options exit 2.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A corrupt save: defaults, the load message with the full path, exit 0 after one game second.
printf 'not a save \001\002\003' > "$dir/data.json"
"$game" --headless --seconds 1 --verbose --seed 7 --data-dir "$dir" >"$dir/out" 2>"$dir/err"
rc=$?
[ $rc -eq 0 ] || fail "corrupt save: exit $rc, expected 0"
grep -qF "Error ocurred when trying to load data to file: $dir/data.json" "$dir/err" \
  || fail "corrupt save: load message with the full path missing from stderr: $(cat "$dir/err")"
grep -qF "Ran 60 frames (1.00 s of game time) headless, seed 7" "$dir/out" || fail "summary: $(cat "$dir/out")"
grep -qF "Level 1 (layout 1 of 60), sound on, vibration on." "$dir/out" || fail "defaults: $(cat "$dir/out")"
cmp -s "$dir/data.json.unreadable" <(printf 'not a save \001\002\003') || fail "the corrupt save was not kept aside"

# Without --verbose a clean start says nothing.
clean=$(mktemp -d "$dir/clean.XXXXXX")
out=$("$game" --headless --seconds 0.5 --data-dir "$clean" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "clean start: exit $rc"
[ -z "$out" ] || fail "clean start printed: $out"

# Bad command lines: what is wrong, then the usage, exit 2.
check_usage_error() {
  local says=$1; shift
  local err rc
  err=$("$game" "$@" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "'$*': exit $rc, expected 2"
  grep -qF -- "$says" <<<"$err" || fail "'$*': expected '$says' in: $err"
  grep -qF "usage: brickrise" <<<"$err" || fail "'$*': no usage in: $err"
}
check_usage_error "unknown option '--bogus'" --bogus
check_usage_error "--seconds needs a value" --headless --seconds
check_usage_error "--seconds: expected a number" --seconds soon
check_usage_error "--seed: expected a whole number" --seed -1
check_usage_error "--seconds: expected a number of seconds from 0 to 100000000, got '1e19'" --headless --seconds 1e19
check_usage_error "--races: expected a number of races from 1 to 1000000" --headless --autoplay --races=99999999999
check_usage_error "--frames: expected a number of frames from 1 to 6000000000" --frames 18446744073709551615
check_usage_error "unknown option '-x'" -x

for h in --help -h; do
  help=$("$game" $h)
  rc=$?
  [ $rc -eq 0 ] || fail "$h: exit $rc"
  grep -qF -- "--data-dir DIR" <<<"$help" || fail "$h: no --data-dir in: $help"
done

# Both forms of a value, and a count of one read as one.
out=$("$game" --headless --seconds=0.01 --verbose --data-dir="$clean" 2>/dev/null)
grep -qF "Ran 1 frame (0.02 s of game time) headless" <<<"$out" || fail "one frame: $out"

if [ $failures -eq 0 ]; then echo "headless_start: all checks passed"; fi
exit $((failures > 0))
