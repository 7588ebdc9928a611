#!/usr/bin/env bash
# Runs a build tree's tests again and again as a small machine with other work on it would:
# `ctest -j 2 -V` pinned to two cores that busy loops share (two, or as many as --loops says: more
# make a slower machine), the Windows trees' runs each in a fresh Wine session. A run that selects
# no test fails. Per run it names each failing test and each second run the Wine wrappers made; it
# keeps every run's whole log in a folder of its own that it names and ends with the runs passed.
# Its status is non-zero when any run failed.
#   busy-runs.sh [--loops N] TREE RUNS CORE_A,CORE_B [CTEST ARGS...]
# e.g. tools/busy-runs.sh build/windows 10 6,7, or tools/busy-runs.sh --loops 4 build/native 3 6,7 -R tools
set -uo pipefail
usage="usage: $0 [--loops N] TREE RUNS CORE_A,CORE_B [CTEST ARGS...]"
loops=2
if [[ ${1:-} == --loops ]]; then
  loops=${2:-}
  shift; (( $# == 0 )) || shift
  [[ $loops =~ ^[0-9]+$ ]] || { echo "busy-runs: --loops takes a number of busy loops" >&2; echo "$usage" >&2; exit 2; }
fi
if (( $# < 3 )); then
  echo "$usage" >&2
  exit 2
fi
tools=$(cd "$(dirname "$0")" && pwd)
tree=$(realpath -m "$1") runs=$2 cores=$3
shift 3
if [[ ! -f $tree/CTestTestfile.cmake ]]; then
  echo "busy-runs: $tree is no configured build tree" >&2
  exit 2
fi
# The tests write into their tree: two runs of one tree at once would fail each other's.
exec {tree_lock}>"$tree/.busy-runs.lock"
if ! flock -n "$tree_lock"; then
  echo "busy-runs: $tree is in use by another busy run" >&2
  exit 2
fi
# A folder of its own, even for a series started in the same second as the last.
logs=$(mktemp -d "$tree/busy-runs-$(date +%Y%m%d-%H%M%S)-XXXX") || exit 2
session=$logs/session

# Each busy loop and each run is a process group of its own, ended as a whole however this ends.
set -m
busy=() running=""
stop() {
  { kill -- ${running:+"-$running"} "${busy[@]/#/-}"; wait; } 2>/dev/null
  rm -rf "$session"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq "$loops"); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done

# Verbose: a wrapper's note of a second run is in the log even when the test passed. A filter
# that selects no test fails the run.
tests=(ctest --test-dir "$tree" -j 2 -V --no-tests=error "$@")
# The trees cross-built with MinGW (build/windows, build/connect-windows) run their tests under Wine.
if grep -q '^CMAKE_TOOLCHAIN_FILE:.*mingw' "$tree/CMakeCache.txt"; then
  tests=("$tools/wine-session.sh" "$session" "${tests[@]}")
fi

echo "busy-runs: $runs run(s) of ${tests[*]} on cores $cores beside $loops busy loop(s)" \
     "(logs in $logs)"
passed=0
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  rm -rf "$session"
  start=$SECONDS
  taskset -c "$cores" "${tests[@]}" > "$log" 2>&1 &
  running=$!
  wait "$running"
  status=$?
  running=""
  verdict="passed"
  (( status == 0 )) && passed=$((passed + 1)) || verdict="FAILED (status $status)"
  echo "run $run of $runs: $verdict in $((SECONDS - start)) s"
  # CTest's closing list, e.g. "	 12 - ui_combo_test (Failed)".
  failed=$(sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - /  failed: /p' "$log")
  [[ -z $failed ]] || echo "$failed"
  if grep -q '^No tests were found' "$log"; then
    echo "  no test selected"
  elif (( status != 0 )) && [[ -z $failed ]]; then
    echo "  no failing test named: see $log"
  fi
  # Each line of a test's output starts with its number, "4: wine-run: ... starting it once more".
  grep 'starting it once more' "$log" | while IFS= read -r note; do
    name=$(sed -n "s/^.* Test *#${note%%: *}: \([^ ]*\) .*/\1/p" "$log" | head -n 1)
    echo "  second run of ${name:-a test}: ${note#*: }"
  done
done
echo "busy-runs: $passed of $runs runs passed (logs in $logs)"
(( passed == runs ))
