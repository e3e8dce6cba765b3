#!/usr/bin/env bash
# Takes the README's picture of the main window: the demo installation under a virtual
# 1280x1024 screen with a window manager, all stores built, one delivery typed and the safety
# stock checked. Needs the demo's packages and Xvfb, openbox, xdotool, xwd and netpbm.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/main-window.png}

missing=()
for pkg in xvfb openbox xdotool x11-apps netpbm; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y "${missing[@]}"
fi

display=:$((90 + RANDOM % 9))
settings=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pkill -f "$top/demo/BIN/DPX703" 2>/dev/null || true
    rm -rf "$settings"
}
trap cleanup EXIT

# Every store chosen and the safety stock check on, as a clerk would have left them.
printf '[DPX703]\r\nchkSelectAll=1\r\nchkCheckSCQty=Y\r\n' >"$settings/DPX.ini"
chmod 700 "$settings"; chmod 600 "$settings/DPX.ini"

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
sleep 2
openbox >/dev/null 2>&1 & pids+=($!)
DPX_SETTINGS_DIR=$settings "$top/scripts/demo.sh" >/dev/null 2>&1 & pids+=($!)

window=
for _ in $(seq 1 900); do
    window=$(xdotool search --name "DPX703" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 1
done
[ -n "$window" ] || { echo "screenshot.sh: the program did not open its window" >&2; exit 1; }
sleep 3
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool mousemove 300 600 click 1   # the first event only gives the window the focus
sleep 1
xdotool key F5
sleep 4
xdotool mousemove 393 207 click 1   # 優格 for the first store
sleep 0.5
xdotool type 20
xdotool key Return
sleep 0.5
xdotool key F7
sleep 3
mkdir -p "$(dirname "$out")"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng -compression 9 >"$out"
echo "screenshot.sh: wrote $out"
