#!/usr/bin/env bash
# Runs a Windows QtTest program under Wine in the test run's prefix (see wine-session.sh);
# CTest uses it for connect's Windows tests.
#   wine-qtest.sh PROGRAM [QTTEST ARGUMENTS...]
# Wine passes no QT_* variables to Windows programs: the offscreen platform and its font folder
# go into the prefix's user environment (a test that needs real windows passes "-platform windows").
# QtTest writes its log to a file, shown here. A crashing process can exit with 0 under Wine, so
# the run passes only when the log ends with totals of no failure. A program that wrote no log
# is reported with Wine's exit status and messages; it is started once more only when Wine says
# it could not start it, so that none of its code ran.
set -uo pipefail
: "${WINEPREFIX:?run the tests through tools/test.sh (WINEPREFIX is not set)}"
# Wine's error messages (a DLL that failed to load, say) are kept: a run that passes has none.
export WINEDEBUG=${WINEDEBUG:--all},err+all WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

set_user_environment() { wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1; }
set_user_environment QT_QPA_PLATFORM offscreen
# The offscreen platform reads the font files of one folder: WenQuanYi has Latin and Chinese.
set_user_environment QT_QPA_FONTDIR 'Z:\usr\share\fonts\truetype\wqy'
# With no console window, as under Wine, Qt sends its messages to the debugger: what it says
# before QtTest's log is open (a fatal error at start-up) goes to stderr instead.
set_user_environment QT_FORCE_STDERR_LOGGING 1

# What Wine says when it ends a process before any of the program's code ran (its programs are
# linked statically: the DLLs a process initialises first are Wine's).
start_failure='^wine: (could not load kernel32|failed to (start|open|load start|create main module))'
start_failure+='|^([0-9a-f]+:)?err:module:LdrInitializeThunk (Importing dlls|Initializing (dlls|system dll)) for .* failed'

log=$(mktemp --suffix=.txt)
messages=$(mktemp)
trap 'rm -f "$log" "$messages"' EXIT

# Runs the program once; what it and Wine say goes to stderr as it comes and into $messages.
run() {
  local copy copier status
  : > "$log"
  exec {copy}> >(tee "$messages" >&2)
  copier=$!
  env LC_ALL=zh_CN.UTF-8 wine "$@" -o "Z:${log//\//\\},txt" 2>&"$copy" {copy}>&-
  status=$?
  exec {copy}>&-
  # The copy ends once every holder of the pipe closed it (a helper Wine started may keep it).
  for _ in $(seq 20); do kill -0 "$copier" 2>/dev/null || break; sleep 0.1; done
  return $status
}

never_started() { [[ ! -s $log ]] && grep -Eq "$start_failure" "$messages"; }

run "$@"
status=$?
if never_started; then
  echo "wine-qtest: Wine could not start $1 (exit status $status, its messages are above); starting it once more" >&2
  run "$@"
  status=$?
fi
cat "$log"
if [[ ! -s $log ]]; then
  if never_started; then
    echo "wine-qtest: Wine could not start $1 (exit status $status, its messages are above)" >&2
  else
    echo "wine-qtest: $1 wrote no QtTest log and Wine reported no failed start: it ended before" \
         "its log was open (exit status $status, $([[ -s $messages ]] && echo "messages above" || echo "no messages"))" >&2
  fi
  (( status != 0 )) || status=1
elif (( status == 0 )) && ! grep -Eq '^Totals: [0-9]+ passed, 0 failed' "$log"; then
  echo "wine-qtest: $1 ended without QtTest's totals (crashed?)" >&2
  status=1
fi
exit $status
