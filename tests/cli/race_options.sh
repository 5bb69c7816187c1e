#!/usr/bin/env bash
# --level, --autoplay and --report: a layout that does not exist stops before anything starts
# (exit 2, nothing written), a bad number is a usage error, and an autoplay run writes a report
# of the shape the race report promises; the same seed writes the same report twice; a race past
# --race-limit is a timeout and the run goes on.
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No such layout: the message names it, exit 2, and the run never started (no save written).
for n in 61 999; do
  data="$dir/none$n"
  mkdir -p "$data"
  err=$("$game" --headless --seconds 1 --level "$n" --data-dir "$data" --report "$data/r.json" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "--level $n: exit $rc, expected 2"
  grep -qF -- "--level $n: level layout $n does not exist (layouts are 1 to 60)" <<<"$err" || fail "--level $n: message: $err"
  [ -z "$(ls -A "$data")" ] || fail "--level $n: the run started and wrote $(ls "$data")"
done

# Not a number: a usage error.
for bad in 0 -3 abc 2.5; do
  err=$("$game" --headless --level "$bad" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "--level $bad: exit $rc, expected 2"
  grep -qF -- "--level: expected a level layout number" <<<"$err" || fail "--level $bad: message: $err"
  grep -qF "usage: brickrise" <<<"$err" || fail "--level $bad: no usage"
done

# A real layout is played instead of the saved one; the saved numbers are untouched.
out=$("$game" --headless --seconds 0.5 --level 7 --verbose --data-dir "$dir/seven" 2>/dev/null)
grep -qF "Level 1 (layout 7 of 60)" <<<"$out" || fail "--level 7: $out"

# Autoplay with a report; run twice with one seed, the reports are the same bytes.
run() {
  "$game" --headless --autoplay --seconds 150 --seed 42 --level 4 --data-dir "$dir/$1" --report "$dir/$1.json" \
    --live >"$dir/$1.out" 2>"$dir/$1.err"
}
run a; rc=$?
[ $rc -eq 0 ] || fail "autoplay run: exit $rc: $(cat "$dir/a.err")"
run b
grep -qF "Report written to $dir/a.json" "$dir/a.out" || fail "autoplay run: no report line: $(cat "$dir/a.out")"
# --live into a file: plain lines, the player's row marked, the outcome at the end.
grep -qE "^Lvl 1 \(layout 4\) +[0-9.]+ s$" "$dir/a.out" || fail "live: no heading: $(head -5 "$dir/a.out")"
grep -qE "^[1-4]\. [A-Za-z]+ +stage [0-9]+  bricks +[0-9]+  <- you$" "$dir/a.out" || fail "live: no player row: $(head -8 "$dir/a.out")"
grep -q $'\x1b' "$dir/a.out" && fail "live: terminal codes written into a file"
grep -qE "^Level 1 \(layout 4\): (won|lost|died|timeout) after [0-9.]+ s$" "$dir/a.out" || fail "no outcome line: $(tail -3 "$dir/a.out")"
# The last board is the finish order: the player's row is first exactly when the player won.
last_first=$(grep -E "^1\. " "$dir/a.out" | tail -1)
if grep -qE "^Level 1 \(layout 4\): won " "$dir/a.out"; then
  grep -qF "<- you" <<<"$last_first" || fail "live: the player won but the last board leads with: $last_first"
else
  grep -qF "<- you" <<<"$last_first" && fail "live: the player did not win but leads the last board"
fi
# Frame costs are measured, so they differ between runs: the rest must be the same bytes.
without_frames() {
  python3 - "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
for race in r["races"]:
    race.pop("frames", None)
print(json.dumps(r, indent=2))
PY
}
without_frames "$dir/a.json" >"$dir/a.noframes.json"
without_frames "$dir/b.json" >"$dir/b.noframes.json"
cmp -s "$dir/a.noframes.json" "$dir/b.noframes.json" ||
  fail "two runs with one seed wrote different reports: $(diff "$dir/a.noframes.json" "$dir/b.noframes.json" | head -20)"
python3 - "$dir/a.json" <<'PY' || fail "report shape: $(cat "$dir/a.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["seed"] == 42, r
assert len(r["races"]) == 1, r
race = r["races"][0]
assert race["layout"] == 4 and race["levelNumber"] == 1, race
assert race["outcome"] in ("won", "lost", "died", "timeout"), race
assert race["winnerSlot"] is None or race["winnerSlot"] in (0, 1, 2, 3), race
assert (race["winnerSlot"] is None) == (race["outcome"] in ("died", "timeout")), race
assert 0 <= race["seconds"] <= 150, race
assert [x["slot"] for x in race["racers"]] == [0, 1, 2, 3], race
assert [x["player"] for x in race["racers"]] == [True, False, False, False], race
for x in race["racers"]:
    assert set(x) >= {"slot", "player", "stage", "bricks", "dead", "score", "knockDowns", "knockedDownByOpponent",
                      "stepsLaid"}, x
    assert x["score"] == (-1 if x["dead"] else 100 * x["stage"] + x["bricks"]), x
    assert 0 <= x["knockedDownByOpponent"] <= x["knockDowns"], x
    # Only computer opponents can knock the player down.
    assert not x["player"] or x["knockedDownByOpponent"] == x["knockDowns"], x
if race["outcome"] in ("won", "lost"):
    assert sum(x["stepsLaid"] for x in race["racers"]) > 0, race
if race["outcome"] in ("won", "lost"):
    assert len(race["podium"]) == 3 and race["podium"][0] == race["winnerSlot"], race
else:
    assert race["podium"] == [], race
f = race["frames"]
assert list(f) == ["count", "meanMs", "p99Ms", "worstMs", "loadWorstMs"], f
# A race of S game seconds at 60 frames a second, the play and deciding frames included, and
# the frames a booster offer held the game still; the load before it is not the race's.
assert 0 <= f["count"] - race["seconds"] * 60 <= 15 * 60, (f, race["seconds"])
assert 0 < f["meanMs"] <= f["p99Ms"] <= f["worstMs"], f
assert f["loadWorstMs"] > 0, f
PY

# The race limit: a race past it is a timeout in the report, the level is played again and the
# run goes on to its K races; the saved level does not advance. A limit that is not a positive
# number of seconds is a usage error.
"$game" --headless --autoplay --races 3 --race-limit 4 --seed 5 --level 9 --data-dir "$dir/limit" \
  --report "$dir/limit.json" >"$dir/limit.out" 2>"$dir/limit.err"
rc=$?
[ $rc -eq 0 ] || fail "--race-limit run: exit $rc: $(cat "$dir/limit.err")"
[ "$(grep -c "^Level 1 (layout 9): timeout after 4.0 s$" "$dir/limit.out")" -eq 3 ] || fail "--race-limit: $(cat "$dir/limit.out")"
python3 - "$dir/limit.json" <<'PY' || fail "--race-limit report: $(cat "$dir/limit.json")"
import json, sys
r = json.load(open(sys.argv[1]))
races = r["races"]
assert len(races) == 3, races
for race in races:
    assert race["outcome"] == "timeout" and race["winnerSlot"] is None and race["podium"] == [], race
    assert race["layout"] == 9 and race["levelNumber"] == 1, race
    assert 4.0 <= race["seconds"] < 4.1, race
PY
for bad in 0 -1 abc; do
  err=$("$game" --headless --autoplay --race-limit "$bad" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "--race-limit $bad: exit $rc, expected 2"
  grep -qF -- "--race-limit: expected a number of seconds" <<<"$err" || fail "--race-limit $bad: message: $err"
done

# A report that cannot be written, or that would replace a file the game keeps, stops the run
# before it starts (exit 2, the save untouched, nothing played).
mkdir -p "$dir/keep"
printf 'the save' >"$dir/keep/data.json"
for report in "$dir/missing/r.json" "$dir/keep/data.json" "$dir/keep/analytics.jsonl" "$dir/keep" "$dir/keep/../keep/data.json"; do
  err=$("$game" --headless --autoplay --races 200 --data-dir "$dir/keep" --report "$report" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "--report $report: exit $rc, expected 2"
  grep -qF -- "--report $report: " <<<"$err" || fail "--report $report: message: $err"
  [ "$(cat "$dir/keep/data.json")" = "the save" ] || fail "--report $report: the save was changed"
  [ ! -e "$dir/keep/notifications.json" ] || fail "--report $report: the run started"
done

if [ $failures -eq 0 ]; then echo "race_options: all checks passed"; fi
exit $((failures > 0))
