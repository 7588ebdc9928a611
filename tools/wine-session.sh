#!/usr/bin/env bash
# Runs a command with a private Xvfb display and a fresh Wine prefix, for one test run.
#   wine-session.sh [--keep-prefix] [--join] [--wait-all] [--display DISPLAY] RUN_DIR COMMAND...
# The prefix is copied from a template made once (and remade when this script changes);
# the wine server and Wine's desktop stay up for the whole run and are shut down at the end.
# With --keep-prefix the prefix in RUN_DIR is copied only when there is none and kept afterwards,
# with what the programs saved in it, whatever becomes of the template. With --display the
# programs use DISPLAY (the prefix is still prepared on the private one). One session at a time
# uses a RUN_DIR: another is refused, or with --join runs its command in that session (its
# prefix, display and server), which then lasts until the commands that joined it have ended;
# with --wait-all, until every Windows program in it has ended too (a program that one of them
# started stays, as on Windows). Ctrl+C (SIGINT to the script), SIGTERM or SIGHUP ends a session
# at once, with its command and every program in it.
set -euo pipefail

# Debian's Wine has no preloader to keep the address of Windows' shared user data (0x7ffe0000)
# free before Linux lays out a process, and the heap's start is random within a gigabyte above
# Wine's loader (0x7d000000): about one process start in several thousand finds the address taken
# and ends at once, with status 1 ("failed to map the shared user data"). Windows has it free in
# every process. The session and all it starts, Wine's processes included, run without address
# randomisation: the heap then starts right after the loader, far below that address.
if (( (16#$(</proc/self/personality) & 0x0040000) == 0 )); then
  exec setarch -R "$BASH" "$0" "$@"
fi

keep_prefix=false join=false wait_all=false user_display=""
while :; do
  case ${1:-} in
    --keep-prefix) keep_prefix=true; shift ;;
    --join) join=true; shift ;;
    --wait-all) wait_all=true; shift ;;
    --display) user_display=$2; shift 2 ;;
    *) break ;;
  esac
done
run_dir=$(realpath -m "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
template_root=${ORVANE_WINE_CACHE:-/var/cache/orvane-wine}
template="$template_root/template-$(sha256sum "$0" | cut -c1-16)"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine runs as on a Chinese user's Windows: its ANSI code page (936) comes from the locale's
# name, and only a UTF-8 locale lets it make file and folder names that are not ASCII (such as
# C:\Users\张三). Without the locale it would mangle them without a word.
wine_locale=zh_CN.UTF-8
if [[ $(LC_ALL=$wine_locale locale charmap 2>/dev/null) != UTF-8 ]]; then
  echo "wine-session: the locale $wine_locale is missing (bash tools/setup-system.sh makes it);" \
       "without it Wine cannot make names that are not ASCII" >&2
  exit 1
fi
wine() { env LC_ALL=$wine_locale wine "$@"; }

# Each display number is claimed with a lock file held for the whole session, so two sessions
# started at once never share one; Xvfb's own lock only shows a server that is already up.
start_display() {
  local n
  mkdir -p /tmp/.orvane-displays
  for n in $(seq 90 150); do
    exec {display_lock}>"/tmp/.orvane-displays/$n.lock"
    if ! flock -n "$display_lock"; then exec {display_lock}>&-; continue; fi
    if [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; then exec {display_lock}>&-; continue; fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 \
      {run_lock}>&- {state_lock}>&- {joined_lock}>&- &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb_pid" 2>/dev/null && { export DISPLAY=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    exec {display_lock}>&-
  done
  echo "wine-session: no X display could be started" >&2
  return 1
}

# Windows registry file: UTF-16LE with a byte-order mark, so the Chinese names survive.
write_registry() {
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"微软雅黑"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"微软雅黑"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
REG
  } > "$1"
}

make_template() {
  local tmp="$template.tmp"
  rm -rf "$tmp"; mkdir -p "$tmp"
  (
    export WINEPREFIX="$tmp"
    wine wineboot -i >/dev/null 2>&1
    write_registry "$tmp/drive_c/orvane.reg"
    wine regedit /S 'C:\orvane.reg' >/dev/null 2>&1
    rm "$tmp/drive_c/orvane.reg"
    wine winecfg -v win10 >/dev/null 2>&1
    wineserver -w
  )
  rm -rf "$template"; mv "$tmp" "$template"
  find "$template_root" -mindepth 1 -maxdepth 1 -name 'template-*' ! -path "$template" -exec rm -rf {} +
}

mkdir -p "$template_root" "$run_dir"
# A session holds .session.lock from its start to its end. While it takes joiners,
# .session.display names its display; a joined command holds .session.joined (shared) while it
# runs. Both change only under .session.state, held for moments. Only this script holds these
# locks (every child closes them): the prefix is free the moment the session ends, whatever the
# session's programs take to exit.
display_file=$run_dir/.session.display
exec {state_lock}>"$run_dir/.session.state" {run_lock}>"$run_dir/.session.lock" \
  {joined_lock}>"$run_dir/.session.joined"
without_locks() { "$@" {run_lock}>&- {state_lock}>&- {joined_lock}>&-; }
lock_state() {
  flock -w 60 "$state_lock" && return 0
  echo "wine-session: $run_dir/.session.state stayed locked for a minute" >&2
  exit 1
}

# A session being prepared or ending takes no joiner: a joiner waits for it to be ready or gone.
unset WINEPREFIX  # set below to the session's own; the cleanup stops no other server
give_up=$((SECONDS + 600))
while lock_state && ! flock -n "$run_lock"; do
  if ! $join; then
    echo "wine-session: the prefix in $run_dir is in use by another session" >&2
    exit 1
  fi
  if [[ -s $display_file ]] && flock -n -s "$joined_lock"; then
    DISPLAY=$(<"$display_file")
    flock -u "$state_lock"
    export DISPLAY WINEPREFIX="$run_dir/wineprefix"
    status=0
    without_locks "$@" || status=$?
    exit $status
  fi
  flock -u "$state_lock"
  if (( SECONDS > give_up )); then
    echo "wine-session: the session in $run_dir was neither ready nor gone within 10 minutes" >&2
    exit 1
  fi
  without_locks sleep 0.2
done
rm -f "$display_file"
flock -u "$state_lock"

xvfb_pid="" command_pid=""
cleanup() {
  [[ -n $command_pid ]] && kill "$command_pid" 2>/dev/null || true
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k >/dev/null 2>&1 || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# Ctrl+C ends the session at once, with every program in it: the cleanup's wineserver -k ends the
# programs that the terminal's signal missed, as a program a Windows program started is in a
# Unix session of its own (Doravel opened from Kelvane's tray, say). So do SIGTERM and SIGHUP.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

start_display
export WINEPREFIX="$run_dir/wineprefix"
$keep_prefix || rm -rf "$WINEPREFIX"
# Sessions started together make the template once and never copy one being replaced; a copy
# cut short is never taken for a prefix.
if [[ ! -d $WINEPREFIX ]]; then
  (
    flock 9
    [[ -d $template ]] || make_template
    rm -rf "$WINEPREFIX.copy"
    cp -a "$template" "$WINEPREFIX.copy"
  ) 9>"$template_root/.lock" {run_lock}>&- {state_lock}>&- {joined_lock}>&-
  mv "$WINEPREFIX.copy" "$WINEPREFIX"
fi

[[ -z $user_display ]] || export DISPLAY=$user_display
# One server for the run, and one desktop (explorer.exe /desktop). Wine ends a desktop a second
# after its last program has ended, and the next program to need one starts it again: a program
# starting at that moment can fail, and the new desktop keeps that program's stderr (a test's
# captured output) open until it ends in turn. So the session's first Windows program, the
# keeper, uses the desktop until the session ends: it starts Wine's helpers with output
# discarded, says "ready" when it runs, and then reads its input, a pipe that only a tail
# watching this script holds, so it ends with the script however that ends. The warm-up that
# follows starts the desktop (output discarded too).
without_locks wineserver -p60
keeper_ready=$run_dir/.session.desktop
rm -f "$keeper_ready"
tail --pid=$$ -f /dev/null 2>/dev/null {run_lock}>&- {state_lock}>&- {joined_lock}>&- |
  env LC_ALL=$wine_locale wine "$WINEPREFIX/drive_c/windows/system32/cmd.exe" /c set /p keeper=ready \
    >"$keeper_ready" 2>/dev/null {run_lock}>&- {state_lock}>&- {joined_lock}>&- &
keeper_pid=$!
give_up=$((SECONDS + 300))
until [[ -s $keeper_ready ]]; do
  if ! kill -0 "$keeper_pid" 2>/dev/null || (( SECONDS > give_up )); then
    echo "wine-session: Wine's first program in $WINEPREFIX ended, or did not run within 5 minutes" >&2
    exit 1
  fi
  without_locks sleep 0.1
done
without_locks wine rundll32 user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null || true

# session_programs: "PID PROGRAM" for each Windows program in the session: the processes of
# Wine's loader whose environment names the prefix, but for the keeper and Wine's own helpers.
wine_helpers=" explorer.exe services.exe winedevice.exe plugplay.exe rpcss.exe svchost.exe conhost.exe "
wine_helpers+="wineboot.exe winemenubuilder.exe "
session_programs() {
  local environ pid exe program
  for environ in $(grep -lxzF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}; pid=${pid%/environ}
    (( pid != keeper_pid )) || continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case ${exe##*/} in wine|wine64|wine-preloader|wine64-preloader) ;; *) continue ;; esac
    program=""
    IFS= read -r -d '' program 2>/dev/null < "/proc/$pid/cmdline" || [[ -n $program ]] || continue
    program=${program##*[\\/]}
    case $wine_helpers in *" ${program,,} "*) continue ;; esac
    echo "$pid $program"
  done
}

lock_state
printf '%s\n' "$DISPLAY" > "$display_file"
flock -u "$state_lock"
# The command runs in the background, so that a signal's trap runs at once and not when the
# command returns: a Windows program such as Kelvane ignores SIGINT and runs on. It keeps the
# script's input, and SIGINT and SIGQUIT, which bash ignores in a background command.
without_locks env --default-signal=INT,QUIT "$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
# The session ends when the commands that joined it have ended, with --wait-all when the Windows
# programs in it have ended too; from then on none joins.
waited=""
while lock_state; do
  if flock -n "$joined_lock"; then
    $wait_all || break
    programs=$(session_programs)
    [[ -n $programs ]] || break
    flock -u "$joined_lock"
    if [[ $programs != "$waited" ]]; then
      echo "wine-session: the session ends when these Windows programs have ended:" $programs >&2
      waited=$programs
    fi
  fi
  flock -u "$state_lock"
  without_locks sleep 0.5
done
rm -f "$display_file"
exit $status
