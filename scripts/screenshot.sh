#!/usr/bin/env bash
# Takes the README's pictures: the demo installation under a virtual 1280x1024 screen with a
# window manager. The main window with all stores built, one delivery typed and the safety stock
# checked; then the preview of the store summary (分店配送統計表) of a day whose deliveries were
# saved. Needs the demo's packages and Xvfb, openbox, xdotool, xwd and netpbm.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/main-window.png}
preview_out=${2:-$top/docs/preview.png}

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
program=
cleanup() {
    # The program is started by the menu stand-in: it is ended by the process id its window names.
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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
    window=$(xdotool search --name "DPX703 總部配送作業" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 1
done
[ -n "$window" ] || { echo "screenshot.sh: the program did not open its window" >&2; exit 1; }
program=$(xdotool getwindowpid "$window" 2>/dev/null || true)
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

# The store summary of the day before yesterday, whose deliveries the demo data has saved.
xdotool key ctrl+shift+Tab          # back to 設定分店
sleep 1
xdotool mousemove 990 138 click 1   # 訂貨日期
xdotool key ctrl+a
xdotool type "$(date -d '2 days ago' +%Y/%m/%d)"
xdotool key Return
sleep 1
xdotool mousemove 856 383 click 1   # 分店配送統計表
preview=
for _ in $(seq 1 60); do
    preview=$(xdotool search --name "報表預覽畫面" 2>/dev/null | head -1) && [ -n "$preview" ] && break
    sleep 1
done
[ -n "$preview" ] || { echo "screenshot.sh: the summary's preview did not open" >&2; exit 1; }
sleep 3
mkdir -p "$(dirname "$preview_out")"
# The window itself with its frame: the root window of this X server shows it unpainted.
xwd -frame -id "$preview" -silent | xwdtopnm 2>/dev/null | pnmquant 256 2>/dev/null |
    pnmtopng -compression 9 >"$preview_out"
echo "screenshot.sh: wrote $preview_out"
