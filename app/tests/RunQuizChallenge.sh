#!/usr/bin/env bash
# A challenge played headless against the stand-in web service, by tools/input-scripts/quiz-challenge.json:
# sign-in, the entrance window, right answers, a help answered by the desktop share, a wrong answer,
# the result and the weekly board again. Checks the run's log: each answer, the final score and the
# player's row on the weekly board, and no screen reported as not registered.
# Run by ctest: RunQuizChallenge.sh ZELGLOBE STANDIN SOURCE_DIR RUN_DIR
set -uo pipefail
zelglobe="$1" standin="$2" source="$3" run="$4"
rm -rf "$run" && mkdir -p "$run"
coproc SERVICE { exec "$standin" --settings "$source/data/settings.sample.json" --state "$run/standin-state" --quiet; }
read -r -t 20 line <&"${SERVICE[0]}" || { echo "the stand-in did not start"; exit 1; }
address="${line##* }"
trap 'kill "$SERVICE_PID" 2>/dev/null; wait "$SERVICE_PID" 2>/dev/null' EXIT
log="$run/run.log"
ZEL_SERVER="$address" ZEL_WECHAT_INSTALLED=true "$zelglobe" --frames 3100 --size 750x1334 --data-dir "$run/data" \
  --settings "$source/data/settings.sample.json" --input "$source/tools/input-scripts/quiz-challenge.json" \
  --screenshot "$run/end.png" >"$log" 2>&1
rc=$?
fail() { echo "$1"; cat "$log"; exit 1; }
[[ $rc == 0 ]] || fail "zelglobe exited $rc"
# The task-done pop-up of the engagement windows (another branch) is all that may lack its screen.
grep "not registered" "$log" | grep -v "Common_TaskDonePopup_Panel" | grep -q . && fail "a screen is not registered"
grep -q "\[ZelAccountManager\] signed in with WeChat" "$log" || fail "no sign-in"
right=$(grep -c "\[Quiz\] question [0-9]* ([a-zA-Z ]*) answered [A-D] (.*): right" "$log")
wrong=$(grep -c "\[Quiz\] question [0-9]* ([a-zA-Z ]*) answered [A-D] (.*): wrong" "$log")
(( right >= 3 )) || fail "only $right right answers"
grep -q "\[Quiz\] question [0-9]* (flag) answered .*: right" "$log" || fail "no flag question answered right"
grep -q "\[Quiz\] question [0-9]* (bank) answered .*: right" "$log" || fail "no bank question answered right"
(( wrong == 1 )) || fail "$wrong wrong answers"
grep -q "\[Quiz\] question [0-9]*: help asked" "$log" || fail "no help asked"
grep -q "\[Quiz\] help share succeeded" "$log" || fail "the help's share did not answer"
grep -q "\[Quiz\] challenge over: final score [1-9][0-9]*" "$log" || fail "no final score"
score=$(grep -o "\[Quiz\] challenge over: final score [0-9]*" "$log" | tail -1 | grep -o "[0-9]*$")
grep -q "\[Quiz\] weekly board: the player's row #[0-9]* .* ${score}分" "$log" || fail "the weekly board has no row of the player with ${score}"
grep "\[Quiz\] question\|\[Quiz\] challenge over\|\[Quiz\] weekly board\|\[Quiz\] help\|\[Quiz\] challenge result" "$log"
exit 0
