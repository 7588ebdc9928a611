# Sourced by the Wine test wrappers (wine-run.sh, wine-qtest.sh): a run that keeps a copy of
# what Wine and the program say on stderr, and what in such a copy means a crash.

# Wine writes this for every exception no handler took ("wine: Unhandled page fault on write
# access to ... (thread 0110), starting debugger..."); the process may still exit with 0.
wine_crash_message='^wine: .*, starting debugger'

# keep_messages FILE COMMAND...: runs COMMAND; its stderr reaches stderr as it comes and FILE.
keep_messages() {
  local messages=$1 copy copier status
  shift
  exec {copy}> >(tee "$messages" >&2)
  copier=$!
  "$@" 2>&"$copy" {copy}>&-
  status=$?
  exec {copy}>&-
  # The copy ends once every holder of the pipe closed it (a helper Wine started may keep it).
  for _ in $(seq 20); do kill -0 "$copier" 2>/dev/null || break; sleep 0.1; done
  return $status
}

# crashed FILE: the messages in FILE say that a process of the run crashed.
crashed() { grep -Eq "$wine_crash_message" "$1"; }
