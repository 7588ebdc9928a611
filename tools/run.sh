#!/usr/bin/env bash
# Builds what is needed and starts a program:
#   bash tools/run.sh          Kelvane under Wine, with the speech SDK stand-in beside it
#   bash tools/run.sh demo     the dictation road on simulated devices, typing into Notepad;
#                              with KELVANE_DEMO_SCREENSHOT=FILE.png it saves a picture and quits
#   bash tools/run.sh doravel  the settings tool under Wine, with fake control and BLE devices
#   bash tools/run.sh connect  the peripheral program (native)
#   bash tools/run.sh connect-windows       connect.exe under Wine (builds the MinGW Qt first)
#   bash tools/run.sh connect-windows-demo  connect_demo.exe under Wine, two simulated mice;
#                              with CONNECT_DEMO_SCREENSHOT=FILE.png it saves a picture and quits
# Windows programs use the user's display when DISPLAY is set, otherwise a private Xvfb
# (the demo's picture is always taken on a private one). They share one Wine prefix,
# build/run/wineprefix, kept between runs with the settings saved in it (remove it to start
# afresh). Kelvane, Doravel and connect.exe started while one of them runs join its session
# (its prefix, display and Wine server), so they run side by side and Doravel's OK reaches the
# running Kelvane; the session ends when every Windows program in it has ended, a Doravel opened
# from Kelvane's tray included. A demo runs alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build-trees.sh
source tools/mingw-prefix-hold.sh

program=${1:-kelvane}
# Kelvane and Doravel start from the folder the build lays out as the system ships (the demo
# from one with the same programs beside it), so that the tray's "选项" finds Doravel.exe.
case $program in
  kelvane) exe=$windows_tree/shipped/Kelvane.exe ;;
  demo) exe=$windows_tree/demo/kelvane_demo.exe ;;
  doravel) exe=$windows_tree/shipped/Doravel.exe ;;
  connect) exe=$native_tree/connect/shell/connect ;;
  connect-windows) exe=$connect_windows_tree/shipped/connect.exe ;;
  connect-windows-demo) exe=$connect_windows_tree/connect/demo/connect_demo.exe ;;
  *) echo "usage: bash tools/run.sh [kelvane|demo|doravel|connect|connect-windows|connect-windows-demo]" >&2
     exit 2 ;;
esac

bash tools/setup-system.sh
# The prefixes stay held while the build uses them.
[[ $program == connect ]] || hold_built_prefix deps_prefix bash tools/build-mingw-deps.sh
case $program in
  connect) build_native_tree ;;
  connect-windows*)
    hold_built_prefix qt_prefix bash tools/build-mingw-qt.sh "$deps_prefix"
    build_connect_windows_tree "$deps_prefix" "$qt_prefix" ;;
  *) build_windows_tree "$deps_prefix" ;;
esac

if [[ ! -f $exe ]]; then
  echo "run: $program is not built yet: the build is complete and has no $exe, so nothing is started." >&2
  exit 1
fi

if [[ $program == connect ]]; then
  if [[ -n ${DISPLAY:-} ]]; then exec "$exe"; fi
  exec xvfb-run -a "$exe"
fi

user_display=${DISPLAY:-}
for picture_variable in KELVANE_DEMO_SCREENSHOT CONNECT_DEMO_SCREENSHOT; do
  [[ -n ${!picture_variable:-} ]] || continue
  picture=$(realpath -m "${!picture_variable}")
  mkdir -p "$(dirname "$picture")"
  export "$picture_variable=Z:${picture//\//\\}"
  user_display=""
done
session=(--keep-prefix --wait-all --display "$user_display")
[[ $program == *demo ]] || session+=(--join)
export ORVANE_FAKE_DEVICES=$([[ $program == doravel ]] && realpath "$windows_tree/doravel/FakeDevices.exe" || true)
exec tools/wine-session.sh "${session[@]}" build/run bash -c '
  cd "$(dirname "$1")"
  export LC_ALL=zh_CN.UTF-8  # as on a Chinese Windows (see wine-session.sh)
  if [[ -n $ORVANE_FAKE_DEVICES ]]; then
    # The settings tool only lists microphones: no sound driver probes (and complains about)
    # hardware this machine lacks.
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
    wine "$ORVANE_FAKE_DEVICES" add
  fi
  wine "./$(basename "$1")"' run "$exe"
