#!/usr/bin/env bash
# The save is never destroyed: an unusable data folder, a second game on it and a save that
# cannot be read each stop the start with one message and exit 2 before anything is written;
# a write that fails later is logged once per kind and the game goes on.
set -uo pipefail
game=$1
read_save=${BR_SAVE_READ:?the save_read helper}
dir=$(mktemp -d)
chmod 755 "$dir"
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the game with a data folder; sets rc and err.
run() { err=$("$game" --headless --seconds 0.5 "$@" 2>&1 >/dev/null); rc=$?; }

# One line, exit 2, naming what it is about.
expect_refused() {
  local what=$1 says=$2
  [ "$rc" -eq 2 ] || fail "$what: exit $rc, expected 2 ($err)"
  grep -qF -- "$says" <<<"$err" || fail "$what: expected '$says' in: $err"
  [ "$(grep -c . <<<"$err")" -eq 1 ] || fail "$what: more than one line: $err"
}

# An unusable --data-dir.
printf 'x' > "$dir/a-file"
run --data-dir "$dir/a-file"
expect_refused "a file as data folder" "the data directory $dir/a-file is not a directory"
run --data-dir /dev/null
expect_refused "/dev/null as data folder" "the data directory /dev/null is not a directory"
run --data-dir "$dir/a-file/below"
expect_refused "an uncreatable data folder" "cannot create the data directory $dir/a-file/below"

# A folder in the save's place: left as it is.
mkdir -p "$dir/folder/data.json/inside"
run --data-dir "$dir/folder"
expect_refused "a folder as the save" "the saved game $dir/folder/data.json cannot be read"
[ -d "$dir/folder/data.json/inside" ] || fail "the folder in the save's place was touched"
ls "$dir/folder" | grep -qv '^data.json$' && fail "files were written beside the unreadable save: $(ls "$dir/folder")"
# The window run stops the same way, before it opens a window (so without a display too).
err=$("$game" --frames 1 --data-dir "$dir/folder" 2>&1 >/dev/null); rc=$?
expect_refused "a folder as the save, window run" "the saved game $dir/folder/data.json cannot be read"

# What a player of another account (not root) meets.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
  # A save of mode 000: level 9 and 490 coins must not become a fresh record.
  mkdir -p "$dir/locked"
  "$read_save" "$dir/locked" 9:490 || fail "cannot write the locked save"
  chown -R 65534:65534 "$dir/locked"
  chmod 000 "$dir/locked/data.json"
  before=$(md5sum <"$dir/locked/data.json")
  err=$(as_nobody "$game" --headless --seconds 2 --data-dir "$dir/locked" 2>&1 >/dev/null); rc=$?
  expect_refused "a save of mode 000" "the saved game $dir/locked/data.json cannot be read"
  grep -qF "Permission denied" <<<"$err" || fail "mode 000: the reason is missing: $err"
  chmod 600 "$dir/locked/data.json"
  [ "$(md5sum <"$dir/locked/data.json")" = "$before" ] || fail "mode 000: the save was changed"
  [ "$("$read_save" "$dir/locked")" = "9 490" ] || fail "mode 000: the save no longer reads 9 490"
  left=$(ls -A "$dir/locked" | grep -v -e '^data.json$' -e '^.brickrise.lock$')
  [ -z "$left" ] || fail "mode 000: files were written: $left"

  # A folder the player may not write in.
  mkdir -p "$dir/readonly"
  chmod 755 "$dir/readonly"
  err=$(as_nobody "$game" --headless --seconds 0.5 --data-dir "$dir/readonly" 2>&1 >/dev/null); rc=$?
  expect_refused "an unwritable data folder" "cannot write in the data directory $dir/readonly"
else
  echo "skipped the other-account checks: they need root and setpriv to switch to the nobody account"
fi

# A second game on one folder is turned away while the first plays on.
mkdir -p "$dir/shared"
"$game" --headless --data-dir "$dir/shared" >/dev/null 2>"$dir/first.err" &
first=$!
pids+=("$first")
for _ in $(seq 100); do [ -f "$dir/shared/data.json" ] && break; sleep 0.1; done
run --data-dir "$dir/shared"
expect_refused "a second game" "another game is running on the data directory $dir/shared"
kill -TERM "$first"
wait "$first"; rc=$?
[ $rc -eq 0 ] || fail "the first game ended with $rc after SIGTERM: $(cat "$dir/first.err")"
"$read_save" "$dir/shared" >/dev/null || fail "the first game's save does not read after SIGTERM"

# Temporary files a killed run left are removed at the next start; a linked save stays a link.
mkdir -p "$dir/left/real"
printf 'half a save' > "$dir/left/data.json.tmp-Ab12Cd"
printf 'half' > "$dir/left/notifications.json.tmp-000000"
"$read_save" "$dir/left/real" 3:200 || fail "cannot write the linked save"
mv "$dir/left/real/data.json" "$dir/left/real/save"
ln -s real/save "$dir/left/data.json"
run --data-dir "$dir/left"
[ $rc -eq 0 ] || fail "leftovers: exit $rc: $err"
ls -A "$dir/left" | grep -q '\.tmp' && fail "temporary files were not removed: $(ls -A "$dir/left")"
[ -L "$dir/left/data.json" ] || fail "the linked save is no longer a link"
[ "$("$read_save" "$dir/left" | cut -d' ' -f1)" = 3 ] || fail "the save behind the link does not read level 3"
[ -f "$dir/left/real/save" ] && [ ! -L "$dir/left/real/save" ] || fail "the file behind the link is gone"

# Every write failing (the file-size limit at 0): the game plays its race to the end, each
# kind of failure logged once, and SIGXFSZ kills nothing.
mkdir -p "$dir/full"
err=$(ulimit -f 0; "$game" --headless --autoplay --seed 3 --data-dir "$dir/full" 2>&1 >/dev/null); rc=$?
[ $rc -eq 0 ] || fail "writes beyond the size limit: exit $rc: $(head -c 600 <<<"$err")"
n=$(grep -c "Error ocurred when trying to save data to file: $dir/full/data.json" <<<"$err")
[ "$n" -eq 1 ] || fail "the failed save was logged $n times, expected once: $(head -c 600 <<<"$err")"
grep -qF "File too large" <<<"$err" || fail "the reason of the failed save is missing: $(head -c 600 <<<"$err")"

if [ $failures -eq 0 ]; then echo "save_guard: all checks passed"; fi
exit $((failures > 0))
