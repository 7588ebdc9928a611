#!/usr/bin/env bash
# Runs a Windows QtTest program under Wine in the test run's prefix (see wine-session.sh);
# CTest uses it for connect's Windows tests.
#   wine-qtest.sh PROGRAM [QTTEST ARGUMENTS...]
# Wine passes no QT_* variables to Windows programs: the offscreen platform and its font folder
# go into the prefix's user environment (a test that needs real windows passes "-platform windows").
# QtTest writes its log to a file, shown here. A crashing process can exit with 0 under Wine, so
# the run passes only when the log ends with totals of no failure and Wine reported no crash. A
# program that wrote no log is reported with Wine's exit status and messages; it is started once
# more only when Wine says it could not start this program, so that none of its code ran.
set -uo pipefail
: "${WINEPREFIX:?run the tests through tools/test.sh (WINEPREFIX is not set)}"
# Wine's error messages (a DLL that failed to load, say) are kept: a run that passes has none.
export WINEDEBUG=${WINEDEBUG:--all},err+all WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
source "$(dirname "$0")/wine-messages.sh"

set_user_environment() { wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1; }
set_user_environment QT_QPA_PLATFORM offscreen
# The offscreen platform reads the font files of one folder: WenQuanYi has Latin and Chinese.
set_user_environment QT_QPA_FONTDIR 'Z:\usr\share\fonts\truetype\wqy'
# With no console window, as under Wine, Qt sends its messages to the debugger: what it says
# before QtTest's log is open (a fatal error at start-up) goes to stderr instead.
set_user_environment QT_FORCE_STDERR_LOGGING 1

# What Wine says when it ends a process before any of the program's code ran (its programs are
# linked statically: the DLLs a process initialises first are Wine's). Most of these lines name
# the program, as given ("/x/y.exe") or as its Windows path (L"Z:\\x\\y.exe"), quoted as Wine
# quotes them: they count only when they name this one, not a process it started.
wine_start_failure='^wine: (could not load kernel32|failed to load start\.exe)'
program_start_failure='^wine: failed to (start|open|create main module for) '
program_start_failure+='|^([0-9a-f]+:)?err:module:LdrInitializeThunk (Importing dlls|Initializing (dlls|system dll)) for .* failed'

# wine_quoted a|w TEXT: TEXT as Wine's messages show a narrow (a) or wide (w) string: printable
# ASCII as it is, with " and \ escaped; other bytes as \xNN, other UTF-16 units as \NNNN (so a
# folder named "构建" shows as \xe6\x9e\x84\xe5\xbb\xba, or \6784\5efa).
wine_quoted() {
  local units unit code quoted="" char
  if [[ $1 == w ]]; then
    units=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -s ' \n' '\n' |
              grep . | paste -d '' - -) || return 1
  else
    units=$(printf '%s' "$2" | od -An -v -tx1 | tr -s ' \n' '\n' | grep .) || return 1
  fi
  for unit in $units; do
    code=$((16#$unit))
    case $code in
      9) quoted+='\t' ;;
      10) quoted+='\n' ;;
      13) quoted+='\r' ;;
      34) quoted+='\"' ;;
      92) quoted+='\\' ;;
      *) if (( code >= 32 && code < 127 )); then printf -v char "\\x${unit: -2}"; quoted+=$char
         elif [[ $1 == w ]]; then quoted+="\\$unit"
         else quoted+="\\x$unit"; fi ;;
    esac
  done
  printf '%s' "$quoted"
}

program=$1
log=$(mktemp --suffix=.txt)
messages=$(mktemp)
trap 'rm -f "$log" "$messages"' EXIT

# Runs the program once; what it and Wine say goes to stderr as it comes and into $messages.
run() {
  : > "$log"
  keep_messages "$messages" env LC_ALL=zh_CN.UTF-8 wine "$@" -o "Z:${log//\//\\},txt"
}

never_started() {
  [[ ! -s $log ]] || return 1
  grep -Eq "$wine_start_failure" "$messages" && return 0
  local as_given as_windows_path windows_path
  windows_path=$(realpath -ms "$program"); windows_path=${windows_path//\//\\}
  # A path that is no UTF-8 is looked for as it is.
  as_given="\"$(wine_quoted a "$program" 2>/dev/null || printf '%s' "$program")\""
  as_windows_path=":$(wine_quoted w "$windows_path" 2>/dev/null || printf '%s' "${windows_path//\\/\\\\}")\""
  grep -E "$program_start_failure" "$messages" | grep -Fq -e "$as_given" -e "$as_windows_path"
}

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
elif crashed "$messages"; then
  echo "wine-qtest: $1 crashed after its log was open (Wine's message above; exit status $status)" >&2
  (( status != 0 )) || status=1
elif (( status == 0 )) && ! grep -Eq '^Totals: [0-9]+ passed, 0 failed' "$log"; then
  echo "wine-qtest: $1 ended without QtTest's totals (crashed?)" >&2
  status=1
fi
exit $status
