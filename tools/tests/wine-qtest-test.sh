#!/usr/bin/env bash
# wine-qtest.sh's verdicts, with a stand-in for wine on PATH that plays one program's fate per
# run: a program Wine once could not start passes on its second start with a note; a program
# that ran and failed, or ended before its log, fails at once with what it said and Wine's exit
# status; a program Wine could not start twice fails with Wine's exit status and messages.
#   wine-qtest-test.sh WORK_DIR
set -uo pipefail
wrapper=$(cd "$(dirname "$0")/.." && pwd)/wine-qtest.sh
work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work/bin"
export WINEPREFIX=$work/prefix

# wine PROGRAM ... -o Z:\LOG,txt: PROGRAM names the fates of its runs, e.g. "nostart,pass".
cat > "$work/bin/wine" <<'EOF'
#!/usr/bin/env -S LC_ALL=C bash
[[ $1 == reg ]] && exit 0
runs=$WINEPREFIX/runs
echo x >> "$runs"
fates=(${1//,/ })
fate=${fates[$(( $(wc -l < "$runs") - 1 ))]}
log=${!#}; log=${log#Z:}; log=${log%,txt}; log=${log//\\//}
case $fate in
  nostart) echo "0110:err:module:import_dll Library user32.dll (which is needed by L\"$1\") not found" >&2
           echo "0110:err:module:LdrInitializeThunk Importing dlls for L\"$1\" failed, status c0000135" >&2
           exit 53 ;;
  pass) printf 'PASS   : T::works()\nTotals: 1 passed, 0 failed, 0 skipped\n' > "$log" ;;
  fail) printf 'FAIL!  : T::works() the colour is off\nTotals: 0 passed, 1 failed, 0 skipped\n' > "$log"
        exit 1 ;;
  fatal) echo "qt.qpa.plugin: no platform could be initialized" >&2; exit 3 ;;
  silent) exit 53 ;;
esac
EOF
chmod +x "$work/bin/wine"
export PATH="$work/bin:$PATH"

failures=0
# fates | verdict | runs | what the output must hold (parts split by ^)
while IFS='|' read -r fates passes runs expected; do
  rm -rf "$WINEPREFIX"; mkdir -p "$WINEPREFIX"; : > "$WINEPREFIX/runs"
  output=$(bash "$wrapper" "$fates" 2>&1)
  status=$?
  verdict=$([[ $status == 0 ]] && echo pass || echo fail)
  ran=$(wc -l < "$WINEPREFIX/runs")
  missing=""
  IFS='^' read -ra parts <<< "$expected"
  for part in "${parts[@]}"; do [[ $output == *"$part"* ]] || missing=$part; done
  if [[ $verdict != "$passes" || $ran != "$runs" || -n $missing ]]; then
    echo "$fates: $verdict after $ran run(s), expected $passes after $runs with '$expected':" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
nostart,pass|pass|2|0110:err:module:import_dll^could not start nostart,pass (exit status 53, its messages are above); starting it once more
fail,pass|fail|1|FAIL!  : T::works() the colour is off
fatal,pass|fail|1|no platform could be initialized
silent,pass|fail|1|ended before its log was open (exit status 53, no messages)
nostart,nostart|fail|2|Importing dlls for L"nostart,nostart" failed^could not start nostart,nostart (exit status 53, its messages are above)
CASES
(( failures == 0 )) || exit 1
echo "wine-qtest: a program never started is started again, one that ran is never run twice"
