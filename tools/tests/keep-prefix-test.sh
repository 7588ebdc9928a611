#!/usr/bin/env bash
# wine-session.sh --keep-prefix: what a program saves in the prefix is there at the next such
# session, a second session at once is refused, what a session leaves running does not hold the
# prefix, and a session without the flag starts afresh. With --join a second session runs its
# command in the first (its prefix and display, the one given with --display too), and the
# first lasts while a joined command runs, taking further joiners after its own command ended.
#   keep-prefix-test.sh RUN_DIR
set -euo pipefail
session=$(cd "$(dirname "$0")/.." && pwd)/wine-session.sh
run_dir=$1
rm -rf "$run_dir" "$run_dir-other"
fail() { echo "$*" >&2; rm -f "$run_dir/holding" "$run_dir/joined" "$run_dir-other/holding"; exit 1; }
# wait_for FILE: a session's command shows it started by making FILE.
wait_for() {
  for _ in $(seq 1200); do [[ -e $1 ]] && return 0; sleep 0.1; done
  fail "no session made $1 within 2 minutes"
}
# A command that writes its prefix and display to FILE.env, makes FILE and runs until FILE is
# removed, then makes FILE.done.
hold='echo "$WINEPREFIX $DISPLAY" > "$1.env"; touch "$1"; while [[ -e $1 ]]; do sleep 0.1; done
      touch "$1.done"'

"$session" --keep-prefix "$run_dir" wine cmd /c 'echo saved> C:\kept.txt'
# A program left running by a session keeps no lock: the next session starts at once.
"$session" --keep-prefix "$run_dir" bash -c 'sleep 10 >/dev/null 2>&1 &'
kept=$("$session" --keep-prefix "$run_dir" wine cmd /c 'type C:\kept.txt' | tr -d '\r')
[[ $kept == saved ]] || fail "the kept prefix lost the saved file (read: '$kept')"

holding=$run_dir/holding
"$session" --keep-prefix "$run_dir" bash -c "$hold" _ "$holding" &
holder=$!
wait_for "$holding"
if "$session" --keep-prefix "$run_dir" true 2>/dev/null; then
  fail "a second session used the prefix in use"
fi
joined=$("$session" --keep-prefix --join "$run_dir" bash -c 'echo "$WINEPREFIX $DISPLAY"') ||
  fail "a joining session failed"
[[ $joined == "$(<"$holding.env")" ]] ||
  fail "a joined command ran with '$joined', not in the session of '$(<"$holding.env")'"

# A joined command still running keeps the session after the session's own command ended.
"$session" --keep-prefix --join "$run_dir" bash -c "$hold" _ "$run_dir/joined" &
joiner=$!
wait_for "$run_dir/joined"
rm "$holding"
wait_for "$holding.done"
joined=$("$session" --keep-prefix --join "$run_dir" bash -c 'echo "$WINEPREFIX $DISPLAY"') ||
  fail "a session joined after its own command ended failed"
[[ $joined == "$(<"$holding.env")" ]] && kill -0 "$holder" ||
  fail "the session ended while a joined command ran (the next joiner ran with '$joined')"

# The display given to a session is the one its joiners use (here: the first session's).
first_display=${joined##* }
other=$run_dir-other/holding
"$session" --keep-prefix --display "$first_display" "$run_dir-other" bash -c "$hold" _ "$other" &
other_holder=$!
wait_for "$other"
joined=$("$session" --keep-prefix --join "$run_dir-other" bash -c 'echo "$DISPLAY"') ||
  fail "a session joining one on a given display failed"
[[ $(<"$other.env") == *" $first_display" && $joined == "$first_display" ]] ||
  fail "given display $first_display, a session ran as '$(<"$other.env")' and its joiner on '$joined'"
rm "$other" "$run_dir/joined"
wait "$other_holder"
wait "$joiner"
wait "$holder"

"$session" "$run_dir" true
[[ ! -e $run_dir/wineprefix/drive_c/kept.txt ]] || fail "a fresh session kept the old prefix"
echo "kept prefix: saved file kept, second session refused or joined, fresh session starts afresh"
