#!/usr/bin/env bash
# The MinGW prefix cache with a one-line build step: a prefix is reused by its key; a build of
# another key leaves a prefix that a caller holds and removes it once released; a prefix
# removed between its lookup and the caller's hold is looked up (built) again; a hold, or a
# failed one, leaves the caller's stderr as it was.
#   prefix-cache-test.sh WORK_DIR
set -euo pipefail
tools=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m "$1")
root=$work/cache
rm -rf "$work"
mkdir -p "$work/bin"
fail() { echo "$*" >&2; exit 1; }

# The key's toolchain part, without the MinGW packages.
printf '#!/bin/sh\necho "toolchain=1;"\n' > "$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"
export PATH="$work/bin:$PATH"

cat > "$work/fake-build.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
source "$tools/mingw-source-build.sh"
fake_step() { echo "\$prefix" >> "$work/built"; }
build_prefix "\$1" "\$2" "" fake_step
EOF
build() { bash "$work/fake-build.sh" "$root" "key=$1" 2>/dev/null | tail -n 1; }
source "$tools/mingw-prefix-hold.sh"

a=$(build A)
[[ $(build A) == "$a" && $(grep -c . "$work/built") == 1 ]] || fail "a complete prefix was built again"

bash -c 'source "$1/mingw-prefix-hold.sh"; hold_built_prefix held bash "$2/fake-build.sh" "$3" key=A 2>/dev/null
         touch "$2/holding"; for _ in $(seq 300); do [[ -e $2/holding ]] || exit 0; sleep 0.1; done' \
  _ "$tools" "$work" "$root" &
holder=$!
for _ in $(seq 300); do [[ -e $work/holding ]] && break; sleep 0.1; done
b=$(build B)
[[ -f $a/.complete ]] || { rm -f "$work/holding"; fail "a build of another key removed a held prefix"; }
rm -f "$work/holding"
wait "$holder"
c=$(build C)
[[ ! -e $a && ! -e $b && -f $c/.complete ]] || fail "released prefixes stayed: $(ls -A "$root")"

# The first lookup answers C, but a build of D removes it before it is held.
cat > "$work/racing-lookup.sh" <<EOF
if [[ ! -e "$work/raced" ]]; then
  touch "$work/raced"
  bash "$work/fake-build.sh" "$root" key=D >/dev/null
  echo "$c"
else
  bash "$work/fake-build.sh" "$root" key=C
fi
EOF
hold_built_prefix held bash "$work/racing-lookup.sh" 2>/dev/null
[[ $held == "$c" && -f $c/.complete ]] || fail "held a prefix removed after its lookup: $held"

for prefix in "$c" "$work/gone"; do
  heard=$(bash -c 'source "$1/mingw-prefix-hold.sh"; hold_prefix "$2"; echo heard >&2' _ "$tools" "$prefix" 2>&1)
  [[ $heard == heard ]] || fail "after hold_prefix $prefix the caller's stderr is lost (heard: '$heard')"
done
echo "prefix cache: reused by key, a held prefix outlives another key's build, a lost lookup runs again, stderr stays heard"
