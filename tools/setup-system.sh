#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and makes the locale Wine runs in;
# does nothing when all are there.
set -euo pipefail

packages=(
  cmake ninja-build make g++ perl python3 ca-certificates dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  protobuf-compiler googletest
  wine wine64 xvfb xauth xdotool fonts-wqy-microhei pulseaudio pulseaudio-utils locales
  clang libclang-rt-14-dev zlib1g-dev libgtest-dev
  qtbase5-dev libhidapi-dev libudev-dev libquazip5-dev pkg-config libpugixml-dev
  g++-mingw-w64-i686-posix
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# The MinGW dependency builds take their sources from Debian's source packages.
deb_src=/etc/apt/sources.list.d/orvane-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  cat > "$deb_src" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if (( ${#missing[@]} )) || (( need_update )); then
  echo "setup: installing ${missing[*]:-(source lists only)}"
  apt-get -o DPkg::Lock::Timeout=900 update -q
  if (( ${#missing[@]} )); then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

# Wine runs in zh_CN.UTF-8 (the wrappers name it), as on a Chinese user's Windows: without that
# locale it cannot make a file or folder name that is not ASCII. Listed in locale.gen, so that
# locale-gen keeps it.
if [[ $(LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null) != UTF-8 ]]; then
  echo "setup: making the locale zh_CN.UTF-8"
  sed -i 's/^# *zh_CN\.UTF-8 UTF-8$/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
  if [[ $(LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null) != UTF-8 ]]; then
    echo "setup: the locale zh_CN.UTF-8 could not be made; Wine would mangle names that are not ASCII" >&2
    exit 1
  fi
fi
