#!/usr/bin/env bash
# The verdicts of the Wine test wrappers, with a stand-in for wine on PATH that plays one
# program's fate per run. wine-qtest.sh: a program Wine once could not start passes on its
# second start with a note, whether Wine named it by the path it was given or by its Windows
# path, in a folder with a non-ASCII name too (Wine escapes it); a start failure of a process
# the program started is the program's own failure; a program that ran and failed, ended
# before its log or crashed after passing fails at once with what it said and Wine's exit
# status; a program Wine could not start twice fails with Wine's exit status
# and messages. wine-run.sh: a run fails when it ended without its result (saying so, with Wine's
# exit status and whether Wine said anything: the loader's errors are shown), or crashed (any
# exception Wine reports unhandled, not only a page fault) even after writing it; Wine killed by
# SIGSEGV after a passing result and the end of the exit path, with no crash reported, starts
# the program once more with a note (the second run must write its own result), and fails when
# that happens twice; killed before the end of the exit path, before its result, after a failing
# one (its exit path ended or not) or after a crash Wine reported, it fails at once, as on any
# other status. The same holds for Wine ended by its Unix loader's failed check (ld.so, status
# 127), which a status of 127 alone is not.
#   wine-qtest-test.sh WORK_DIR
set -uo pipefail
tools=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "$1")
rm -rf "$work"
mkdir -p "$work/bin"
export WINEPREFIX=$work/prefix

# wine PROGRAM ... [-o Z:\LOG,txt]: PROGRAM's file name lists the fates of its runs, e.g.
# "nostart,pass". A passing program writes its QtTest log when given one and its result to
# ORVANE_TEST_RESULT_FILE when that is set, then the test main's line for the end of its exit path.
cat > "$work/bin/wine" <<'EOF'
#!/usr/bin/env -S LC_ALL=C bash
[[ $1 == reg ]] && exit 0
runs=$WINEPREFIX/runs
echo x >> "$runs"
name=$(basename "$1")
fates=(${name//,/ })
fate=${fates[$(( $(wc -l < "$runs") - 1 ))]}
log=/dev/null
if [[ ${*: -2:1} == -o ]]; then log=${!#}; log=${log#Z:}; log=${log%,txt}; log=${log//\\//}; fi
result=${ORVANE_TEST_RESULT_FILE:-Z:/dev/null}; result=${result#Z:}; result=${result//\\//}
# Wine quotes paths with the bytes (as given) or UTF-16 units (Windows path) beyond ASCII escaped.
quoted_as_given() {
  perl -e '$_ = shift; s/([\\"])/\\$1/g; s/([^\x20-\x7e])/sprintf "\\x%02x", ord $1/ge; print qq("$_")' "$1"
}
windows_path() {
  perl -e '$_ = shift; utf8::decode($_); s/([\\"])/\\$1/g;
    s/([^\x20-\x7e])/join "", map { sprintf "\\%04x", $_ } ord $1 < 0x10000 ? ord $1
      : (0xd800 + ((ord($1) - 0x10000) >> 10), 0xdc00 + ((ord($1) - 0x10000) & 0x3ff))/ge;
    print qq(L"Z:$_")' "${1//\//\\}"
}
not_found() {  # the loader's messages for a program whose DLL is missing
  echo "0110:err:module:import_dll Library user32.dll (which is needed by $1) not found" >&2
  echo "0110:err:module:LdrInitializeThunk Importing dlls for $1 failed, status c0000135" >&2
}
report_pass() {
  printf 'PASS   : T::works()\nTotals: 1 passed, 0 failed, 0 skipped\n' > "$log"
  printf 0 > "$result"
}
pass() { report_pass; printf '\nexit path ended' >> "$result"; }
ldso_message() {
  echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion" \
       "\`ns != LM_ID_BASE || i == nloaded' failed!" >&2
}
crash_message() {
  echo "wine: Unhandled page fault on write access to 0000000000000000 at address" \
       "0000000140001530 (thread 0110), starting debugger..." >&2
}
case $fate in
  nostart) not_found "$(windows_path "$1")"; exit 53 ;;
  noopen) echo "wine: failed to open $(quoted_as_given "$1"): c0000135" >&2; exit 53 ;;
  childnostart) not_found "$(windows_path "$(dirname "$1")/helper.exe")"; exit 1 ;;
  pass) pass ;;
  crash) pass; crash_message ;;
  illegal) pass
           echo "wine: Unhandled illegal instruction at address 0000000140001530 (thread 0110)," \
                "starting debugger..." >&2 ;;
  fail) printf 'FAIL!  : T::works() the colour is off\nTotals: 0 passed, 1 failed, 0 skipped\n' > "$log"
        exit 1 ;;
  fatal) echo "qt.qpa.plugin: no platform could be initialized" >&2; exit 3 ;;
  silent) exit 53 ;;
  vanish) ;;
  exit3) pass; exit 3 ;;
  segvafter) pass; kill -SEGV $$ ;;
  segvexiting) report_pass; kill -SEGV $$ ;;
  crashsegv) pass; crash_message; kill -SEGV $$ ;;
  segvbefore) kill -SEGV $$ ;;
  segvfailed) printf 1 > "$result"; kill -SEGV $$ ;;
  segvfailedended) printf '1\nexit path ended' > "$result"; kill -SEGV $$ ;;
  ldsoafter) pass; ldso_message; exit 127 ;;
  ldsoexiting) report_pass; ldso_message; exit 127 ;;
  ldsofailedended) printf '1\nexit path ended' > "$result"; ldso_message; exit 127 ;;
  exit127) pass; exit 127 ;;
esac
EOF
chmod +x "$work/bin/wine"
export PATH="$work/bin:$PATH"

failures=0
# wrapper | fates | verdict | runs | what the output must hold (parts split by ^)
while IFS='|' read -r wrapper fates passes runs expected; do
  rm -rf "$WINEPREFIX"; mkdir -p "$WINEPREFIX"; : > "$WINEPREFIX/runs"
  program=$work/programs/$fates
  output=$(bash "$tools/wine-$wrapper.sh" "$program" 2>&1)
  status=$?
  verdict=$([[ $status == 0 ]] && echo pass || echo fail)
  ran=$(wc -l < "$WINEPREFIX/runs")
  missing=""
  IFS='^' read -ra parts <<< "${expected//PROGRAM/$program}"
  for part in "${parts[@]}"; do [[ $output == *"$part"* ]] || missing=$part; done
  if [[ $verdict != "$passes" || $ran != "$runs" || -n $missing ]]; then
    echo "$wrapper $fates: $verdict after $ran run(s), expected $passes after $runs with '$expected':" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
qtest|nostart,pass|pass|2|0110:err:module:import_dll^could not start PROGRAM (exit status 53, its messages are above); starting it once more
qtest|noopen,pass|pass|2|wine: failed to open "PROGRAM"^could not start PROGRAM (exit status 53, its messages are above); starting it once more
qtest|childnostart,pass|fail|1|helper.exe" failed^wrote no QtTest log and Wine reported no failed start
qtest|fail,pass|fail|1|FAIL!  : T::works() the colour is off
qtest|fatal,pass|fail|1|no platform could be initialized
qtest|silent,pass|fail|1|ended before its log was open (exit status 53, no messages)
qtest|crash,pass|fail|1|Totals: 1 passed^starting debugger...^PROGRAM crashed
qtest|构建/nostart,pass|pass|2|\6784\5efa^could not start PROGRAM (exit status 53, its messages are above); starting it once more
qtest|构建/noopen,pass|pass|2|\xe6\x9e\x84\xe5\xbb\xba^could not start PROGRAM (exit status 53, its messages are above); starting it once more
qtest|illegal,pass|fail|1|illegal instruction^PROGRAM crashed
qtest|nostart,nostart|fail|2|Importing dlls for L"Z:^could not start PROGRAM (exit status 53, its messages are above)
run|pass|pass|1|
run|crash|fail|1|starting debugger...^PROGRAM crashed
run|illegal|fail|1|illegal instruction^PROGRAM crashed
run|vanish|fail|1|ended without reporting its result
run|exit3,pass|fail|1|
run|segvafter,pass|pass|2|PROGRAM passed and its exit path ended, then Wine died of a segmentation fault with no exception of the program reported (exit status 139); starting it once more
run|segvafter,segvafter|fail|2|starting it once more^PROGRAM passed, then Wine died of a segmentation fault again (exit status 139)
run|segvafter,vanish|fail|2|starting it once more^PROGRAM ended without reporting its result
run|segvexiting,pass|fail|1|PROGRAM passed, then died of a segmentation fault before its exit path ended: its own code crashed on a stack Wine could not use (exit status 139)
run|crashsegv,pass|fail|1|starting debugger...^PROGRAM crashed (Wine's message above; exit status 139)
run|segvbefore,pass|fail|1|
run|silent,pass|fail|1|PROGRAM ended before reporting its result (exit status 53, no messages)
run|nostart,pass|fail|1|Importing dlls for L"Z:^PROGRAM ended before reporting its result (exit status 53, messages above)
run|segvfailed,pass|fail|1|
run|segvfailedended,pass|fail|1|
run|ldsoafter,pass|pass|2|Inconsistency detected by ld.so^PROGRAM passed and its exit path ended, then Wine died of its Unix loader's failed check (ld.so) with no exception of the program reported (exit status 127); starting it once more
run|ldsoafter,ldsoafter|fail|2|starting it once more^PROGRAM passed, then Wine died of its Unix loader's failed check (ld.so) again (exit status 127)
run|ldsoexiting,pass|fail|1|PROGRAM passed, then died of its Unix loader's failed check (ld.so) before its exit path ended (exit status 127)
run|ldsofailedended,pass|fail|1|
run|exit127,pass|fail|1|
CASES
(( failures == 0 )) || exit 1
echo "wine wrappers: a program never started is started again, one that ran is never run twice," \
     "a crash fails the run"
