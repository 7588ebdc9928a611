#!/usr/bin/env bash
# Runs a Windows test executable under Wine in the test run's prefix (see wine-session.sh).
# CTest uses this as the cross-compiling emulator.
# A crashing process can exit with 0 under Wine (its debugger races the exit), so the test's
# own result is taken from a file its main writes when all tests ran, and a run in which Wine
# reports a crash (at exit, say, after the result was written) fails. A fault in the program's
# code reaches Windows' exception handling, which Wine reports, unless the stack pointer is one
# Wine cannot use: then Wine dies of a segmentation fault with nothing said, as it has been seen
# to do in its own teardown of a process after a passing result (and, more rarely, of its Unix
# loader's failed check). The test main adds a line to the result file when the last exit handler
# of the process ran: such a death after that line is taken for Wine's, and the program is started
# once more, saying so (its second run decides); one before it is the program's own and fails.
set -uo pipefail
: "${WINEPREFIX:?run the tests through tools/test.sh (WINEPREFIX is not set)}"
# The loader's and the memory manager's error messages are kept (a DLL that failed to load, a
# process Wine could not start or lay out): a run that passes has none.
export WINEDEBUG=${WINEDEBUG:--all},err+module,err+virtual WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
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

# The result file: main's result on its first line, then "exit path ended" once the process ran
# its last exit handler.
passed() { [[ $(head -n 1 "$result") == 0 ]]; }
exit_path_ended() { [[ $(sed -n 2p "$result") == "exit path ended" ]]; }

# Wine died after the program reported that all its tests passed, with no exception of the
# program reported: killed by SIGSEGV, or ended by the check of its Unix loader that fails now
# and then as Wine's threads end with the process ("Inconsistency detected by ld.so: dl-fini.c",
# status 127). Sets how, in death.
died_after_passing() {
  passed && ! crashed "$messages" || return 1
  if (( status == 128 + 11 )); then
    death="a segmentation fault"
  elif (( status == 127 )) && grep -q '^Inconsistency detected by ld\.so: dl-fini\.c' "$messages"; then
    death="its Unix loader's failed check (ld.so)"
  else
    return 1
  fi
}

run "$@"
status=$?
if died_after_passing && exit_path_ended; then
  echo "wine-run: $1 passed and its exit path ended, then Wine died of $death" \
       "with no exception of the program reported (exit status $status); starting it once more" >&2
  run "$@"
  status=$?
fi
if crashed "$messages"; then
  echo "wine-run: $1 crashed (Wine's message above; exit status $status)" >&2
  (( status != 0 )) || status=1
elif died_after_passing && ! exit_path_ended; then
  if (( status == 128 + 11 )); then
    echo "wine-run: $1 passed, then died of a segmentation fault before its exit path ended:" \
         "its own code crashed on a stack Wine could not use (exit status $status)" >&2
  else
    echo "wine-run: $1 passed, then died of $death before its exit path ended" \
         "(exit status $status)" >&2
  fi
elif died_after_passing; then
  echo "wine-run: $1 passed, then Wine died of $death again (exit status $status)" >&2
elif (( status == 0 )) && ! passed; then
  echo "wine-run: $1 ended without reporting its result (crashed?)" >&2
  status=1
elif [[ ! -s $result ]]; then
  echo "wine-run: $1 ended before reporting its result (exit status $status," \
       "$([[ -s $messages ]] && echo "messages above" || echo "no messages"))" >&2
fi
exit $status
