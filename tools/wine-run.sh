#!/usr/bin/env bash
# Runs a Windows test executable under Wine in the test run's prefix (see wine-session.sh).
# CTest uses this as the cross-compiling emulator.
# A crashing process can exit with 0 under Wine (its debugger races the exit), so the test's
# own result is taken from a file its main writes when all tests ran, and a run in which Wine
# reports a crash (at exit, say, after the result was written) fails. A fault in the program's
# code reaches Windows' exception handling, which Wine reports; Wine itself has been seen to die
# of a segmentation fault with no such report while the process ended after a passing result.
# Such a run is started once more, and says so; its second run decides.
set -uo pipefail
: "${WINEPREFIX:?run the tests through tools/test.sh (WINEPREFIX is not set)}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
source "$(dirname "$0")/wine-messages.sh"

result=$(mktemp)
messages=$(mktemp)
trap 'rm -f "$result" "$messages"' EXIT
export ORVANE_TEST_RESULT_FILE="Z:${result//\//\\}"

# Wine's ANSI code page becomes 936 (GBK) from the locale name alone; a test that needs another
# code page names its locale in ORVANE_WINE_LOCALE.
run() {
  : > "$result"
  keep_messages "$messages" env LC_ALL="${ORVANE_WINE_LOCALE:-zh_CN.UTF-8}" wine "$@"
}

# Killed by SIGSEGV after the program reported that all its tests passed, with no exception of
# the program reported by Wine.
died_after_passing() { (( status == 128 + 11 )) && [[ $(cat "$result") == 0 ]] && ! crashed "$messages"; }

run "$@"
status=$?
if died_after_passing; then
  echo "wine-run: $1 passed, then Wine died of a segmentation fault with no exception of the" \
       "program reported (exit status $status); starting it once more" >&2
  run "$@"
  status=$?
fi
if crashed "$messages"; then
  echo "wine-run: $1 crashed (Wine's message above; exit status $status)" >&2
  (( status != 0 )) || status=1
elif died_after_passing; then
  echo "wine-run: $1 passed, then Wine died of a segmentation fault again (exit status $status)" >&2
elif (( status == 0 )) && [[ $(cat "$result") != 0 ]]; then
  echo "wine-run: $1 ended without reporting its result (crashed?)" >&2
  status=1
fi
exit $status
