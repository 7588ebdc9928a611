# Sourced: a cached MinGW prefix that a build compiles against is held, a shared flock on the
# prefix's folder. The holding shell keeps it open (its children inherit it) until it exits, so
# the configure, build and tests that follow a lookup keep their prefix. A build of another key
# removes only prefixes nobody holds; a held one is left for a later build to remove.

# hold_prefix PREFIX: holds PREFIX if it is still complete; it may have been removed between
# its lookup and this call.
hold_prefix() {
  local fd
  # The braces keep the silencing to the open: a bare exec would apply it to the shell for good.
  { exec {fd}<"$1"; } 2>/dev/null || return 1
  flock -s -w 60 "$fd" && [[ -f $1/.complete ]] && return 0
  exec {fd}<&-
  return 1
}

# hold_built_prefix VAR COMMAND...: runs COMMAND, which prints a prefix on its last line,
# holds that prefix and sets VAR to it. The lookup runs again if its prefix went meanwhile.
hold_built_prefix() {
  local var=$1 prefix
  shift
  for _ in 1 2 3; do
    prefix=$("$@" | tail -n 1) || return 1
    if hold_prefix "$prefix"; then
      printf -v "$var" '%s' "$prefix"
      return 0
    fi
    echo "$(basename "$0" .sh): $prefix was removed before it could be held; looking up again" >&2
  done
  echo "$(basename "$0" .sh): no prefix of '$*' could be held" >&2
  return 1
}

# remove_unheld_prefixes ROOT KEEP: removes the entries of ROOT other than KEEP that nobody
# holds. Each is renamed under its exclusive lock, so a holder that opened it meanwhile finds
# it gone, and then deleted.
remove_unheld_prefixes() {
  local entry trash status
  while IFS= read -r -d '' entry; do
    trash=$(mktemp -u "$1/.removed.XXXXXX")
    status=0
    flock -n -E 75 -x "$entry" mv -T "$entry" "$trash" || status=$?
    case $status in
      0) rm -rf "$trash" ;;
      75) echo "$(basename "$0" .sh): $entry is in use, left for a later build to remove" >&2 ;;
      *) return 1 ;;
    esac
  done < <(find "$1" -mindepth 1 -maxdepth 1 ! -name "$2" -print0)
}
