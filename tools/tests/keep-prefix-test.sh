#!/usr/bin/env bash
# wine-session.sh --keep-prefix: what a program saves in the prefix is there at the next such
# session, under a Chinese name as Wine made it, a second session at once is refused, what a
# session leaves running does not hold the prefix, and a session without the flag starts afresh.
# With --join a second session runs its command in the first (its prefix and display, the one
# given with --display too), and the first lasts while a joined command runs, taking further
# joiners after its own command ended. With --wait-all it lasts while a Windows program that its
# command started runs, and Ctrl+C ends it at once with every program in it. A session keeps one
# desktop, which holds no program's output, and runs without address randomisation.
#   keep-prefix-test.sh RUN_DIR
set -euo pipefail
session=$(cd "$(dirname "$0")/.." && pwd)/wine-session.sh
run_dir=$(realpath -m "$1")
rm -rf "$run_dir" "$run_dir-other" "$run_dir.stderr" "$run_dir-interrupted" "$run_dir-interrupted".*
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

# A user's folder as a Chinese Windows names it; the wrappers run Wine in this locale.
user_wine() { env LC_ALL=zh_CN.UTF-8 wine "$@"; }
export -f user_wine
"$session" --keep-prefix "$run_dir" bash -c 'user_wine cmd /c "mkdir C:\用户\张三 && echo saved> C:\用户\张三\设置.txt"'
[[ -f $run_dir/wineprefix/drive_c/用户/张三/设置.txt ]] ||
  fail "Wine did not make C:\用户\张三\设置.txt under that name (made: $(ls -m "$run_dir/wineprefix/drive_c"));" \
       "is the locale zh_CN.UTF-8 there (tools/setup-system.sh makes it)?"
# A session's processes, its command, Wine's server and desktop and the programs in it, run without
# address randomisation (0040000 in /proc/PID/personality), so that no Windows program fails to
# start for the heap taking the address of Windows' shared user data.
personalities=$("$session" --keep-prefix "$run_dir" bash -c '
  for environ in $(grep -lxzF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    process=${environ%/environ}
    flags=$(cat "$process/personality" 2>/dev/null) && program=$(tr "\0\n" "  " <"$process/cmdline") ||
      continue
    echo "$flags $program"
  done 2>/dev/null')
grep -q 'wineserver' <<<"$personalities" && grep -q 'explorer' <<<"$personalities" ||
  fail "a session's command saw no Wine server or desktop of its prefix: $personalities"
! grep -v '^00040000 ' <<<"$personalities" ||
  fail "these processes of a session run with address randomisation (personality other than 00040000)"
# A program left running by a session keeps no lock: the next session starts at once.
"$session" --keep-prefix "$run_dir" bash -c 'sleep 10 >/dev/null 2>&1 &'
kept=$("$session" --keep-prefix "$run_dir" bash -c 'user_wine cmd /c "type C:\用户\张三\设置.txt"' | tr -d '\r')
[[ $kept == saved ]] || fail "the kept prefix lost the saved file (read: '$kept')"

# Two programs one after the other, each with its output to a pipe: the desktop the session
# started before them is the one after them, and once a program has ended no Windows process
# holds its pipe (a desktop started again by the second would, until it ends in turn). Between
# them a desktop left without programs is given the second Wine takes to end it.
desktop_check='
  desktop() {
    local p
    for p in $(pgrep -f "^C:.windows.system32.explorer.exe /desktop"); do
      grep -qxzF "WINEPREFIX=$WINEPREFIX" /proc/$p/environ 2>/dev/null && echo $p
    done
  }
  first=$(desktop)
  [[ -n $first ]] || { echo "no desktop when the command started" >&2; exit 1; }
  for n in 1 2; do
    rm -f "$1"; mkfifo "$1"
    cat "$1" >/dev/null &
    reader=$!
    user_wine "$WINEPREFIX/drive_c/windows/system32/rundll32.exe" user32.dll,GetDesktopWindow >"$1" 2>&1
    for fd in $(find /proc/[0-9]*/fd -lname "$1" 2>/dev/null | grep -v "^/proc/$reader/"); do
      holder=${fd#/proc/}; holder=${holder%%/*}
      [[ $(readlink /proc/$holder/exe) == */wineserver* ]] ||
        { echo "after program $n, $(tr "\0" " " </proc/$holder/cmdline) holds its output" >&2; exit 1; }
    done
    wait $reader
    for _ in $(seq 30); do [[ $(desktop) == "$first" ]] || break; sleep 0.1; done
  done
  [[ $(desktop) == "$first" ]] ||
    { echo "the desktop $first was replaced by \"$(desktop)\" while programs came and went" >&2; exit 1; }
'
"$session" "$run_dir-other" bash -c "$desktop_check" _ "$run_dir-other/pipe" ||
  fail "the session's desktop did not stay one for the session (above)"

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
# Ctrl+C in the terminal that started a session with --wait-all ends it at once, with every program
# in it: here SIGINT to the session's process group, on a display that outlives it (the user's
# display for run.sh). The command's program (a notepad named by its path, so that Wine runs it in
# the command's process, as Kelvane) ignores the signal, as a Windows program with a window does,
# and runs on; the notepad it started first (as Doravel from Kelvane's tray) is in a Unix session
# of its own and gets none. Yet the session neither waits for them nor leaves them, the wine server
# or a helper running.
interrupted=$run_dir-interrupted
set -m  # a process group of its own, with SIGINT not ignored, as a terminal's foreground job
"$session" --wait-all --display "$first_display" "$interrupted" bash -c \
  'user_wine cmd /c start notepad && exec env LC_ALL=zh_CN.UTF-8 wine "C:\windows\notepad.exe"' \
  2>"$interrupted.stderr" &
interrupted_session=$!
set +m
# notepad_processes: how many notepads have a window on the display.
notepad_processes() {
  local window
  for window in $(DISPLAY=$first_display xdotool search --classname '^notepad\.exe$' 2>/dev/null); do
    DISPLAY=$first_display xdotool getwindowpid "$window" 2>/dev/null
  done | sort -u | grep -c .
}
for _ in $(seq 1200); do
  (( $(notepad_processes) == 2 )) && break
  sleep 0.1
done
(( $(notepad_processes) == 2 )) || fail "the session's two notepads did not show within 2 minutes"
kill -INT -- "-$interrupted_session"
for _ in $(seq 1200); do
  kill -0 "$interrupted_session" 2>/dev/null && ! grep -q 'ends when' "$interrupted.stderr" || break
  sleep 0.1
done
if kill -0 "$interrupted_session" 2>/dev/null; then
  WINEPREFIX=$interrupted/wineprefix wineserver -k
  wait "$interrupted_session" || true
  fail "after Ctrl+C the session ran on for 2 minutes with its programs: $(<"$interrupted.stderr")"
fi
status=0
wait "$interrupted_session" || status=$?
(( status == 130 )) || fail "a session ended by Ctrl+C ended with status $status, not 130"
# The processes of the session's prefix: gone with its end (killed then, they vanish at once).
left=""
for _ in $(seq 1200); do
  left=$(for environ in $(grep -lxzF "WINEPREFIX=$interrupted/wineprefix" /proc/[0-9]*/environ 2>/dev/null); do
           pid=${environ#/proc/}; pid=${pid%/environ}
           tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null && echo
         done; true)
  [[ -n $left ]] || break
  sleep 0.1
done
[[ -z $left ]] || fail "processes of a session ended by Ctrl+C outlived it by 2 minutes: $left"

rm "$other" "$run_dir/joined"
wait "$other_holder"
wait "$joiner"
wait "$holder"

# A program started by the session's command keeps the session while it runs, after the
# command ended; the session says it waits for it and takes joiners meanwhile.
"$session" --keep-prefix --wait-all "$run_dir" env LC_ALL=zh_CN.UTF-8 wine cmd /c start notepad \
  2>"$run_dir.stderr" &
starter=$!
for _ in $(seq 1200); do
  grep -q 'ends when .* notepad\.exe' "$run_dir.stderr" || ! kill -0 "$starter" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$starter" 2>/dev/null || fail "the session ended while the notepad its command started ran"
grep -q 'ends when .* notepad\.exe' "$run_dir.stderr" || fail "the session did not say within 2 minutes what it waits for"
ended=$("$session" --keep-prefix --join "$run_dir" bash -c 'user_wine taskkill /f /im notepad.exe >/dev/null && echo ended') ||
  fail "the notepad that kept the session was not there to end"
wait "$starter" || fail "the session that waited for notepad failed"
[[ $ended == ended ]] || fail "a joiner ran '$ended'"

"$session" "$run_dir" true
[[ ! -e $run_dir/wineprefix/drive_c/用户 ]] || fail "a fresh session kept the old prefix"
echo "kept prefix: saved file kept under its Chinese name, no address randomisation, second session" \
     "refused or joined, one desktop, a started program waited for and ended with the session by" \
     "Ctrl+C, fresh session starts afresh"
